#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

void RaiseShownWindow(wxTopLevelWindow* window)
{
    if (!window || !window->IsShown())
        return;
    GtkWidget* widget = window->GetHandle();
    if (widget && gtk_widget_get_realized(widget) && gtk_widget_get_mapped(widget))
        window->Raise();
}
