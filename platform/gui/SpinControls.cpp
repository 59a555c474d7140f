#include "SpinControls.h"

#include <gtk/gtk.h>
#include <wx/spinctrl.h>

void SetSpinRangeKeepingWidth(wxSpinCtrl* spin, int min, int max)
{
    if (!spin)
        return;
    GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
    if (!widget || !GTK_IS_ENTRY(widget)) {
        spin->SetRange(min, max);
        return;
    }
    const gint chars = gtk_entry_get_width_chars(GTK_ENTRY(widget));
    spin->SetRange(min, max);  // the toolkit sets the entry's width from the range
    gtk_entry_set_width_chars(GTK_ENTRY(widget), chars);
}
