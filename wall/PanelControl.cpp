#include "wall/PanelControl.h"

namespace {

// Panels are made on the GUI thread only.
std::string g_panelControlFault;

std::string ClassName(const wxClassInfo* info) { return info ? wxString(info->GetClassName()).utf8_string() : "?"; }

}  // namespace

void NotePanelControlFault(const wxWindow* panel, const char* name, const wxClassInfo* wanted, const wxWindow* found)
{
    if (!g_panelControlFault.empty())
        return;
    const std::string quoted = std::string("the control \"") + name + "\"";
    const std::string where = panel ? " the panel \"" + panel->GetName().utf8_string() + "\"" : " no panel";
    if (found)
        g_panelControlFault =
            quoted + " on" + where + " is a " + ClassName(found->GetClassInfo()) + ", not a " + ClassName(wanted);
    else
        g_panelControlFault = quoted + " (" + ClassName(wanted) + ") is missing from" + where;
}

std::string TakePanelControlFault()
{
    std::string fault;
    fault.swap(g_panelControlFault);
    return fault;
}
