// A frame without children gets no keys on GTK: the toolkit listens for them
// on the frame's client area, which is not focusable in a top-level window,
// and GTK hands a key only to the window's focus widget. The client area is
// made the window's focus, which it keeps across hiding and showing.
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

void TakeKeysInClientArea(wxTopLevelWindow* window)
{
    if (!window || !window->m_widget || !window->m_wxwindow)
        return;
    gtk_widget_set_can_focus(window->m_wxwindow, TRUE);
    gtk_window_set_focus(GTK_WINDOW(window->m_widget), window->m_wxwindow);
}

void LeaveFocusOnNextShow(wxTopLevelWindow* window)
{
    if (window && window->m_widget)
        gtk_window_set_focus_on_map(GTK_WINDOW(window->m_widget), FALSE);
}

bool HasKeyboardFocus(const wxTopLevelWindow* window)
{
    return window && window->m_widget && gtk_window_has_toplevel_focus(GTK_WINDOW(window->m_widget));
}
