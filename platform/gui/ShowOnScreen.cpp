#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <X11/Xlib.h>

#include <chrono>

#include "WindowCalls.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window manager answers a map request within this time; one that has not
// by then dropped it (it was still letting go of the window hidden before).
constexpr std::chrono::milliseconds kMapAnswerTime(250);

const char* const kMapAskedKey = "panoply-map-asked";

void NoteMapAsked(GtkWidget* widget)
{
    g_object_set_data_full(G_OBJECT(widget), kMapAskedKey, new Clock::time_point(Clock::now()),
                           [](gpointer data) { delete static_cast<Clock::time_point*>(data); });
}

bool MapAskedWithin(GtkWidget* widget, std::chrono::milliseconds time)
{
    const auto* asked = static_cast<const Clock::time_point*>(g_object_get_data(G_OBJECT(widget), kMapAskedKey));
    return asked && Clock::now() - *asked < time;
}

// The server does not show the window: it is unmapped, or mapped inside a
// frame of the window manager's that is not (the manager let go of it).
bool NotViewableOnServer(GtkWidget* widget)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &attributes))
        return false;
    return attributes.map_state != IsViewable;
}

}  // namespace

void ShowOnScreenWithoutActivating(wxTopLevelWindow* window)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget)
        return;
    if (!window->IsShown()) {
        window->ShowWithoutActivating();
        NoteMapAsked(widget);
        return;
    }
    // Shown, as far as the toolkit knows; but a busy window manager still
    // letting go of the window hidden just before can leave it off the screen:
    // the toolkit then holds the show back for a report of the window's frame
    // that never comes, or waits for a map that the manager ignored (it took
    // the request for one of a window it still managed). Once the manager had
    // time to answer, the window is put on the screen again.
    const bool visible = gtk_widget_get_visible(widget);
    if (visible && gtk_widget_get_realized(widget) && !gtk_widget_get_mapped(widget)) {
        // The toolkit learnt of the unmap: no map of ours is on its way.
        gtk_widget_map(widget);
        NoteMapAsked(widget);
        return;
    }
    if (MapAskedWithin(widget, kMapAnswerTime))
        return;
    if (!visible) {
        gtk_window_set_focus_on_map(GTK_WINDOW(widget), FALSE);
        gtk_widget_show(widget);
        gtk_window_set_focus_on_map(GTK_WINDOW(widget), TRUE);
    } else if (gtk_widget_get_realized(widget) && NotViewableOnServer(widget)) {
        // Withdrawn first, so that the manager takes the window anew.
        gtk_widget_unmap(widget);
        gtk_widget_map(widget);
    } else {
        return;
    }
    NoteMapAsked(widget);
}
