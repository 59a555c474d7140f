// Where an undecorated window stands once a window manager has mapped it.
// The toolkit learns a window's place from configure notifications. Under a
// reparenting window manager it can keep a place the window never had (under
// openbox the desktop's corner, for a window the manager put where it was
// asked) until the manager sends a notification of its own, which it does
// when it restacks or activates the window: a window shown without either
// would move by its keys from the wrong place, and report the wrong place to
// the binding. The server is asked once the window is mapped.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

namespace {

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* window = static_cast<wxTopLevelWindow*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    // A decorated window's place is its frame's, which the toolkit keeps itself.
    if (window->m_gdkDecor != 0 || !gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow) || !WindowManagerRuns())
        return FALSE;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, GDK_WINDOW_XID(gdkWindow), DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return FALSE;
    if (x == window->m_x && y == window->m_y)
        return FALSE;
    // As the toolkit does on a configure notification with a new place.
    window->m_x = x;
    window->m_y = y;
    wxMoveEvent event(wxPoint(x, y), window->GetId());
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
    return FALSE;
}

}  // namespace

void FollowPlaceWhenMapped(wxTopLevelWindow* window)
{
    if (window && window->GetHandle())
        g_signal_connect_after(window->GetHandle(), "map-event", G_CALLBACK(OnMapped), window);
}
