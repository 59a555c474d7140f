#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

void ShowOnScreenWithoutActivating(wxTopLevelWindow* window)
{
    if (!window)
        return;
    GtkWidget* widget = window->GetHandle();
    // The toolkit learns of the window manager's unmap (its widget is no
    // longer mapped) but keeps the window shown; a show in flight is mapped.
    if (window->IsShown() && widget && gtk_widget_get_visible(widget) && !gtk_widget_get_mapped(widget))
        gtk_widget_map(widget);
    else
        window->ShowWithoutActivating();
}
