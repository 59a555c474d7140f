#include "wall/UiTexts.h"

#include <wx/stattext.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace {

wxWindow* g_uiTextRoot = nullptr;

}  // namespace

void SetUiTextRoot(wxWindow* root) { g_uiTextRoot = root; }

wxWindow* UiTextRoot() { return g_uiTextRoot; }

wxString StringLabel(const char* name)
{
    if (!g_uiTextRoot)
        return wxString();
    const auto* text = dynamic_cast<const wxStaticText*>(g_uiTextRoot->FindWindow(XRCID(name)));
    return text ? text->GetLabel() : wxString();
}

long StringLabelNumber(const char* name)
{
    long value = 0;
    if (!StringLabel(name).ToLong(&value, 10))
        return 0;
    return value;
}
