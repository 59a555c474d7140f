#include "SpinControls.h"

#include <gtk/gtk.h>
#include <wx/clntdata.h>
#include <wx/spinctrl.h>

#include <algorithm>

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

namespace {

// The range a spin control was made with, kept while a reported value widens it.
class MadeRange : public wxClientData {
public:
    MadeRange(int min, int max) : min(min), max(max) {}
    const int min, max;
};

}  // namespace

void SetReportedSpinValue(wxSpinCtrl* spin, int value)
{
    if (!spin)
        return;
    auto* made = dynamic_cast<MadeRange*>(spin->GetClientObject());
    if (!made) {
        made = new MadeRange(spin->GetMin(), spin->GetMax());
        spin->SetClientObject(made);
    }
    const int min = std::min(made->min, value), max = std::max(made->max, value);
    if (min != spin->GetMin() || max != spin->GetMax())
        SetSpinRangeKeepingWidth(spin, min, max);
    spin->SetValue(value);
}
