#include "wall/UiTexts.h"

#include <wx/stattext.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "wall/PanelControl.h"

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

const std::vector<const char*>& UiTextNames()
{
    // In the order of the file.
    static const std::vector<const char*> names = {
        "ID_STRING_NAME",
        "ID_STRING_COMPANY_NAME",
        "ID_STRING_PRODUCT_NAME",
        "ID_STRING_WEB",
        "ID_STRING_RED",
        "ID_STRING_GREEN",
        "ID_STRING_BLUE",
        "ID_STRING_ERROR",
        "ID_STRING_WARNING",
        "ID_STRING_SAVE",
        "ID_STRING_PTITLE",
        "ID_STRING_GRID",
        "ID_STRING_RENDERING_MODE_WARNING",
        "ID_STRING_WH_SMALL",
        "ID_STRING_WH_LARGE",
        "ID_STRING_NUMBER",
        "ID_STRING_SMD_ERROR",
        "ID_STRING_EMPTY",
        "ID_STRING_EXISTS",
        "ID_STRING_SPACE",
        "ID_STRING_SLASH",
        "ID_STRING_PERIOD",
        "ID_STRING_INVALID_SAVE_LAYOUT_NAME",
        "ID_STRING_SAVED",
        "ID_STRING_SAVE_FAILED",
        "ID_STRING_COPY_FAILED",
        "ID_STRING_DEL",
        "ID_STRING_FILE",
        "ID_STRING_IMPORT",
        "ID_STRING_EXPORT",
        "ID_STRING_DIR",
        "ID_STRING_PTEXT",
    };
    return names;
}

void CheckUiTexts(wxWindow* panel)
{
    for (const char* name : UiTextNames())
        PanelControl<wxStaticText>(panel, name);
}
