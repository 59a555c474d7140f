// Window handles: the X11 id of a top-level window's GTK window.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

namespace {

// The X11 id of a realized widget's window; 0 when it has none or is not on X11.
HWND XidOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    return static_cast<HWND>(gdk_x11_window_get_xid(window));
}

}  // namespace

HWND GetWindowHandle(wxTopLevelWindow* window)
{
    if (!window)
        return 0;
    GtkWidget* widget = window->GetHandle();
    if (!widget)
        return 0;
    // Top-level windows get their X11 window lazily; the id is fixed from then on.
    if (!gtk_widget_get_realized(widget))
        gtk_widget_realize(widget);
    return XidOf(widget);
}

wxTopLevelWindow* FindWindowByHandle(HWND handle)
{
    if (handle == 0)
        return nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* topLevel = wxDynamicCast(window, wxTopLevelWindow);
        if (!topLevel)
            continue;
        GtkWidget* widget = topLevel->GetHandle();
        // A window not realized yet has no id, so it cannot be the one asked for.
        if (widget && gtk_widget_get_realized(widget) && XidOf(widget) == handle)
            return topLevel;
    }
    return nullptr;
}
