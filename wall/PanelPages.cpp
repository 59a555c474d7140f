/*
 * Helpers for the main window's one-panel-at-a-time pages; each one accepts null panels and does
 * nothing for them.
 */
#include "wall/PanelPages.h"

#include <wx/button.h>
#include <wx/panel.h>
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

PageSet::PageSet(std::initializer_list<wxPanel* const*> slots) : m_slots(slots) {}

void PageSet::Hide() const
{
    // Each slot is read now, not when the set was made, so a page loaded since then is hidden too.
    for (wxPanel* const* slot : m_slots)
        if (*slot)
            (*slot)->Hide();
}

void PageSet::ShowOnly(wxWindow* page) const
{
    Hide();
    if (page)
        page->Show();
}
