// A top-level window's opacity on GTK/X11 (see WindowCalls.h).
//
// The opacity goes to the window's GDK window, which sets _NET_WM_WINDOW_OPACITY
// for the compositing manager. wxTopLevelWindow::SetTransparent does not serve:
// on GTK 3 it switches the widget to an RGBA visual and paints the alpha itself,
// which takes effect only for a window not shown yet and sets no property.
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

void SetWindowOpacity(wxTopLevelWindow* window, unsigned char opacity)
{
    if (!window || !GetWindowHandle(window))  // realizes it
        return;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle()))
        gdk_window_set_opacity(gdkWindow, opacity / 255.0);
}
