// Moving a window as a drag of its caption does. A window manager moves it
// itself; without one the window follows the pointer while it holds the mouse.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "CaptionDrag.h"
#include "WindowCalls.h"

namespace {

// The one drag that can run at a time (there is one mouse).
struct FollowPointerDrag {
    wxWeakRef<wxTopLevelWindow> window;
    wxPoint grabOffset;  // pointer position less window position, both on the desktop
};
FollowPointerDrag g_drag;

void EndDrag();

void OnDragMotion(wxMouseEvent& event)
{
    wxTopLevelWindow* window = g_drag.window;
    if (!window)
        return;
    // A release the window never saw (outside it, before the capture) ends the drag too.
    if (!wxGetMouseState().LeftIsDown()) {
        EndDrag();
        event.Skip();
        return;
    }
    // The moving window takes the motion, as a caption drag does.
    window->Move(wxGetMousePosition() - g_drag.grabOffset);
}

void OnDragRelease(wxMouseEvent&) { EndDrag(); }

void OnDragCaptureLost(wxMouseCaptureLostEvent&) { EndDrag(); }

void EndDrag()
{
    wxTopLevelWindow* window = g_drag.window;
    g_drag.window = nullptr;
    if (!window)
        return;
    window->Unbind(wxEVT_MOTION, &OnDragMotion);
    window->Unbind(wxEVT_LEFT_UP, &OnDragRelease);
    window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &OnDragCaptureLost);
    if (window->HasCapture())
        window->ReleaseMouse();
}

void FollowPointer(wxTopLevelWindow* window, const wxPoint& screenPosition)
{
    EndDrag();
    g_drag.window = window;
    g_drag.grabOffset = screenPosition - window->GetPosition();
    window->Bind(wxEVT_MOTION, &OnDragMotion);
    window->Bind(wxEVT_LEFT_UP, &OnDragRelease);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &OnDragCaptureLost);
    window->CaptureMouse();
    // The pointer may be past the press already: the window catches up at once.
    if (wxGetMouseState().LeftIsDown())
        window->Move(wxGetMousePosition() - g_drag.grabOffset);
}

}  // namespace

bool WindowManagerRuns()
{
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return false;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_MOVERESIZE"));
}

void StartCaptionDrag(wxTopLevelWindow* window, const wxPoint& screenPosition)
{
    if (!window || !window->GetHandle() || !window->IsShown())
        return;
    if (WindowManagerRuns()) {
        gtk_window_begin_move_drag(GTK_WINDOW(window->GetHandle()), 1, screenPosition.x, screenPosition.y,
                                   gtk_get_current_event_time());
        return;
    }
    FollowPointer(window, screenPosition);
}

bool PastDragThreshold(wxWindow* window, const wxPoint& press, const wxPoint& now)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget)
        return false;
    // Only the distance counts, so desktop coordinates do as well as the widget's.
    return gtk_drag_check_threshold(widget, press.x, press.y, now.x, now.y);
}
