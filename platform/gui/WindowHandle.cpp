// Window handles: the X11 id of a top-level window's GTK window.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

namespace {

// Each top-level window's widget carries its toolkit window, so that a handle
// leads back to the window through the display's own table of X11 ids in
// constant time. The mark goes with the widget, never outliving the window.
constexpr const char* kWindowKey = "panoply-top-level-window";

// The X11 id of a realized widget's window; 0 when it has none or is not on X11.
HWND XidOf(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    return static_cast<HWND>(gdk_x11_window_get_xid(window));
}

bool HasHandle(wxTopLevelWindow* window, HWND handle)
{
    GtkWidget* widget = window->GetHandle();
    // A window not realized yet has no id, so it cannot be the one asked for.
    return widget && gtk_widget_get_realized(widget) && XidOf(widget) == handle;
}

void Mark(wxTopLevelWindow* window) { g_object_set_data(G_OBJECT(window->GetHandle()), kWindowKey, window); }

// The marked window of the widget that owns the X11 window with this id. Null
// when the display knows no such window (never made, or destroyed), or when
// its owner was never marked.
wxTopLevelWindow* MarkedWindow(HWND handle, bool& unknownToDisplay)
{
    unknownToDisplay = false;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    GdkWindow* window = gdk_x11_window_lookup_for_display(display, handle);
    if (!window || gdk_window_is_destroyed(window)) {
        unknownToDisplay = true;
        return nullptr;
    }
    gpointer owner = nullptr;
    gdk_window_get_user_data(window, &owner);
    if (!owner || !GTK_IS_WIDGET(owner))
        return nullptr;
    return static_cast<wxTopLevelWindow*>(g_object_get_data(G_OBJECT(owner), kWindowKey));
}

// Every open top-level window in turn: for a window whose handle was never
// taken (the main window, dialogs).
wxTopLevelWindow* ScanTopLevelWindows(HWND handle)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* topLevel = wxDynamicCast(window, wxTopLevelWindow);
        if (topLevel && HasHandle(topLevel, handle)) {
            Mark(topLevel);
            return topLevel;
        }
    }
    return nullptr;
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
    Mark(window);
    return XidOf(widget);
}

wxTopLevelWindow* FindWindowByHandle(HWND handle)
{
    if (handle == 0)
        return nullptr;
    bool unknownToDisplay = false;
    wxTopLevelWindow* marked = MarkedWindow(handle, unknownToDisplay);
    if (marked && marked->GetHandle() && HasHandle(marked, handle))
        return marked;
    // An id the display does not know belongs to no window of this program.
    if (unknownToDisplay)
        return nullptr;
    return ScanTopLevelWindows(handle);
}
