/*
 * Forces GDK_BACKEND to x11; sets GDK_GL only when still unset.
 */
#include "ToolkitEnvironment.h"

#include <cstdlib>

void PrepareToolkitEnvironment()
{
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_GL", "disable", 0);
}
