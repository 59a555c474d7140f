#pragma once
// The controls a panel class finds once, when it is made, on the panel that
// holds them. One that is missing there or of another class is noted (the
// first such fault only), so that start-up refuses a user-interface file that
// would leave a panel without it instead of failing at the first click.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <string>

// Notes the fault of a control a panel did not find (first fault wins).
void NotePanelControlFault(const wxWindow* panel, const char* name, const wxClassInfo* wanted, const wxWindow* found);
// The first fault noted since the last call, e.g. 'the control "ID_CREATE_LEFT"
// (wxSpinCtrl) is missing from the panel "CreateFunc"'; "" when none. Clears it.
std::string TakePanelControlFault();

// The control of that name under the panel when it is a T; else null, with the
// fault noted.
template <class T>
T* PanelControl(wxWindow* panel, const char* name)
{
    wxWindow* found = panel ? panel->FindWindow(XRCID(name)) : nullptr;
    T* control = dynamic_cast<T*>(found);
    if (!control)
        NotePanelControlFault(panel, name, wxCLASSINFO(T), found);
    return control;
}
