#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

namespace {

// Shown and on the screen: raising a window that is still being shown would
// show it before its time on GTK.
GdkWindow* MappedWindow(wxTopLevelWindow* window)
{
    if (!window || !window->IsShown())
        return nullptr;
    GtkWidget* widget = window->GetHandle();
    if (!widget || !gtk_widget_get_realized(widget) || !gtk_widget_get_mapped(widget))
        return nullptr;
    return gtk_widget_get_window(widget);
}

}  // namespace

void RaiseShownWindow(wxTopLevelWindow* window)
{
    GdkWindow* gdkWindow = MappedWindow(window);
    if (!gdkWindow)
        return;
    // The toolkit presents a window with the time of the last input it saw.
    // A focus that moved since (the focused window closed, another client
    // took it) is newer, and the server or the window manager then refuses
    // the focus: the request carries the server's present time instead.
    const guint32 now = GDK_IS_X11_WINDOW(gdkWindow) ? gdk_x11_get_server_time(gdkWindow) : GDK_CURRENT_TIME;
    gtk_window_present_with_time(GTK_WINDOW(window->GetHandle()), now);
}

void RaiseShownWindowWithoutFocus(wxTopLevelWindow* window)
{
    // The toolkit's raise presents the window, which activates it: without a
    // window manager the toolkit even sets the input focus itself. A restack
    // of the X window alone leaves the keys with the window that has them.
    // Under a window manager a restack is a request that the manager grants
    // as it sees fit, and some (xfwm4) grant it by activating the window: it
    // is asked for only by the window that has the keys already.
    GdkWindow* gdkWindow = MappedWindow(window);
    if (gdkWindow && (!WindowManagerRuns() || HasKeyboardFocus(window)))
        gdk_window_raise(gdkWindow);
}
