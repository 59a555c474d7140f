#pragma once
// The controls a panel class finds once, when it is made, on the panel that
// holds them. One that is missing there or of another class is reported into
// the fault list that start-up holds while it makes the panels, so that it
// refuses a user-interface file that would leave a panel without it instead of
// failing at the first click.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

// The operator's line for a control that is missing or of another class, e.g.
// 'the control "ID_CREATE_LEFT" (wxSpinCtrl) is missing from the panel
// "CreateFunc"' or 'the control "ID_CREATE_WIDTH" is a wxChoice, not a
// wxSpinCtrl'. place names where it was looked for ('the panel "CreateFunc"');
// "" for anywhere under the main window. found is what holds the name, if any.
std::string ControlFaultText(const char* name, const wxClassInfo* wanted, const wxWindow* found,
                             const std::string& place);

// The faults the panels' lookups report while it exists, in the order they are
// made (one list at a time, on the GUI thread). Lookups made while none exists
// report nowhere: a panel made later (the tests') simply has no such control.
class PanelControlFaults {
public:
    PanelControlFaults();
    ~PanelControlFaults();
    PanelControlFaults(const PanelControlFaults&) = delete;
    PanelControlFaults& operator=(const PanelControlFaults&) = delete;

    const std::vector<std::string>& List() const { return m_faults; }
    // Adds the fault of a control a panel did not find.
    static void Report(const wxWindow* panel, const char* name, const wxClassInfo* wanted, const wxWindow* found);
    // Adds the fault of a control looked for anywhere under the main window.
    static void ReportAnywhere(const char* name, const wxClassInfo* wanted, const wxWindow* found);

private:
    std::vector<std::string> m_faults;
    PanelControlFaults* m_outer;
};

// The control of that name under the panel when it is a T; else null, with the
// fault reported.
template <class T>
T* PanelControl(wxWindow* panel, const char* name)
{
    wxWindow* found = panel ? panel->FindWindow(XRCID(name)) : nullptr;
    T* control = dynamic_cast<T*>(found);
    if (!control)
        PanelControlFaults::Report(panel, name, wxCLASSINFO(T), found);
    return control;
}

// Reports each control that an entry of the event table binds by its name in
// the user-interface file (a button's click, a spin control's change, ...) and
// that is missing under root, or of a class that never sends that event: a
// handler bound to nothing would never run.
void ReportControlsOfEventTable(const wxEventTable& table, const wxWindow* root);
