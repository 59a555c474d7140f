#include "wall/PanelControl.h"

namespace {

// The list being filled; panels are made on the GUI thread only.
PanelControlFaults* g_openFaults = nullptr;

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
