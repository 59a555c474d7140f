/*
 * Reads static-text labels by name: empty when missing; as base-10 numbers, 0 when missing or
 * unparsable.
 */
#include "UiLookup.h"

#include <wx/stattext.h>

wxString StringLabel(const char* name)
{
    const wxStaticText* text = FindControl<wxStaticText>(name);
    return text ? text->GetLabel() : wxString();
}

long StringLabelNumber(const char* name)
{
    long value = 0;
    if (!StringLabel(name).ToLong(&value, 10))
        return 0;
    return value;
}
