#include "wall/PanelPages.h"

#include <wx/button.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

void MakeDefaultButton(wxWindow* panel, const char* name)
{
    if (!panel)
        return;
    if (auto* button = dynamic_cast<wxButton*>(panel->FindWindow(XRCID(name))))
        button->SetDefault();
}

void SwitchPanel(wxWindow* from, wxWindow* to)
{
    if (from)
        from->Hide();
    if (to)
        to->Show();
}
