/*
 * Makes the default display carry out every pending request before returning.
 */
#include "WindowRequests.h"

#include <gdk/gdk.h>

void FlushWindowRequests()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
}
