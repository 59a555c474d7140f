#include "wall/PanelControl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

// The list being filled; panels are made on the GUI thread only.
PanelControlFaults* g_openFaults = nullptr;

// The class a control must be of to send an event of that type; null for the
// events that no control of the file sends (menus, timers, the program's own).
const wxClassInfo* SenderOf(wxEventType type)
{
    if (type == wxEVT_BUTTON)
        return wxCLASSINFO(wxButton);
    if (type == wxEVT_CHECKBOX)
        return wxCLASSINFO(wxCheckBox);
    if (type == wxEVT_CHOICE)
        return wxCLASSINFO(wxChoice);
    if (type == wxEVT_LISTBOX || type == wxEVT_LISTBOX_DCLICK)
        return wxCLASSINFO(wxListBox);
    if (type == wxEVT_SPINCTRL)
        return wxCLASSINFO(wxSpinCtrl);
    if (type == wxEVT_TEXT || type == wxEVT_TEXT_ENTER)
        return wxCLASSINFO(wxTextCtrl);
    return nullptr;
}

std::string ClassName(const wxClassInfo* info) { return info ? wxString(info->GetClassName()).utf8_string() : "?"; }

}  // namespace

std::string ControlFaultText(const char* name, const wxClassInfo* wanted, const wxWindow* found,
                             const std::string& place)
{
    const std::string quoted = std::string("the control \"") + name + "\"";
    if (found)
        return quoted + (place.empty() ? "" : " on " + place) + " is a " + ClassName(found->GetClassInfo()) +
               ", not a " + ClassName(wanted);
    return quoted + " (" + ClassName(wanted) + ") is missing" + (place.empty() ? "" : " from " + place);
}

PanelControlFaults::PanelControlFaults() : m_outer(g_openFaults) { g_openFaults = this; }

PanelControlFaults::~PanelControlFaults() { g_openFaults = m_outer; }

void PanelControlFaults::Report(const wxWindow* panel, const char* name, const wxClassInfo* wanted,
                                const wxWindow* found)
{
    if (!g_openFaults)
        return;
    const std::string place = panel ? "the panel \"" + panel->GetName().utf8_string() + "\"" : "no panel";
    g_openFaults->m_faults.push_back(ControlFaultText(name, wanted, found, place));
}

void PanelControlFaults::ReportAnywhere(const char* name, const wxClassInfo* wanted, const wxWindow* found)
{
    if (g_openFaults)
        g_openFaults->m_faults.push_back(ControlFaultText(name, wanted, found, ""));
}

void ReportControlsOfEventTable(const wxEventTable& table, const wxWindow* root)
{
    for (const wxEventTableEntry* entry = table.entries; entry && entry->m_fn; ++entry) {
        const wxClassInfo* wanted = SenderOf(entry->m_eventType);
        // Ranges and the toolkit's own ids (OK, Cancel...) name no control of the file.
        if (!wanted || (entry->m_lastId != wxID_ANY && entry->m_lastId != entry->m_id) ||
            (entry->m_id >= wxID_LOWEST && entry->m_id <= wxID_HIGHEST))
            continue;
        const std::string name = wxXmlResource::FindXRCIDById(entry->m_id).utf8_string();
        if (name.empty())
            continue;  // not a name of the file
        const wxWindow* found = root ? root->FindWindow(entry->m_id) : nullptr;
        if (!found || !found->IsKindOf(wanted))
            PanelControlFaults::ReportAnywhere(name.c_str(), wanted, found);
    }
}
