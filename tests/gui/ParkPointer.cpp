/*
 * Warps the pointer to the bottom-right pixel of the default screen and waits for the X server to
 * apply it; other displays are left alone.
 */
#include <gdk/gdkx.h>

#include "GuiTestSupport.h"

void ParkPointerInTheCorner()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const int screen = DefaultScreen(x);
    XWarpPointer(x, None, RootWindow(x, screen), 0, 0, 0, 0, DisplayWidth(x, screen) - 1, DisplayHeight(x, screen) - 1);
    XSync(x, False);
}
