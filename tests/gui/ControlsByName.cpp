/*
 * Reads and sets the controls of the user-interface file by name for the tests, each lookup going
 * through FindControl under ControlRoot(). That root is the one piece of state: the window
 * SetControlRoot last set, or the main window while none is set. Each function checks what the
 * lookup gives. A missing control, or one of another type, yields an empty list, "", 0, false or
 * wxNOT_FOUND, and a setter then does nothing.
 */
#include "tests/gui/ControlsByName.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Null until SetControlRoot is called. It is never deleted here: the caller keeps the window alive
// while it is set, and sets null before destroying it.
wxWindow* g_controlRoot = nullptr;

}  // namespace

void SetControlRoot(wxWindow* root) { g_controlRoot = root; }

// g_mainFrame is read at each call, so lookups follow the main window as it is made and destroyed.
// When both are null, FindControl returns null.
wxWindow* ControlRoot() { return g_controlRoot ? g_controlRoot : g_mainFrame; }

std::vector<std::string> ChoiceEntries(const char* name)
{
    std::vector<std::string> entries;
    const wxChoice* choice = FindControl<wxChoice>(name);
    // The null check sits in the loop condition, so a missing choice gives an empty vector with no
    // branch of its own.
    for (unsigned i = 0; choice && i < choice->GetCount(); ++i)
        entries.push_back(choice->GetString(i).utf8_string());
    return entries;
}

std::vector<std::string> ListEntries(const char* name)
{
    std::vector<std::string> entries;
    const wxListBox* list = FindControl<wxListBox>(name);
    for (unsigned i = 0; list && i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

std::string ControlText(const char* name)
{
    // A text field is tried before a static text. A control of the name that is neither gives "".
    if (const wxTextCtrl* field = FindControl<wxTextCtrl>(name))
        return field->GetValue().utf8_string();
    if (const wxStaticText* text = FindControl<wxStaticText>(name))
        return text->GetLabelText().utf8_string();
    return "";
}

void SetControlText(const char* name, const std::string& text)
{
    const wxString value = wxString::FromUTF8(text);
    // ChangeValue, unlike SetValue, sends no text event. SetLabelText shows '&' as itself instead
    // of taking it as a mnemonic.
    if (wxTextCtrl* field = FindControl<wxTextCtrl>(name))
        field->ChangeValue(value);
    else if (wxStaticText* label = FindControl<wxStaticText>(name))
        label->SetLabelText(value);
}

void EnableControl(const char* name, bool enable)
{
    if (wxWindow* control = FindControl<wxWindow>(name))
        control->Enable(enable);
}

void ShowControl(const char* name, bool show)
{
    if (wxWindow* control = FindControl<wxWindow>(name))
        control->Show(show);
}

bool IsControlEnabled(const char* name)
{
    const wxWindow* control = FindControl<wxWindow>(name);
    // A missing control reads as disabled.
    return control && control->IsEnabled();
}

int ChoiceSelection(const char* name)
{
    const wxChoice* choice = FindControl<wxChoice>(name);
    return choice ? choice->GetSelection() : wxNOT_FOUND;
}

void SelectEntry(const char* name, int position)
{
    wxChoice* choice = FindControl<wxChoice>(name);
    if (!choice)
        return;
    // The cast to unsigned only follows the check for negatives, so it never wraps. With 3
    // entries, 2 is selected, while 3 or -1 clear the selection.
    const bool inside = position >= 0 && static_cast<unsigned>(position) < choice->GetCount();
    choice->SetSelection(inside ? position : wxNOT_FOUND);
}

void ClearChoice(const char* name)
{
    if (wxChoice* choice = FindControl<wxChoice>(name))
        choice->Clear();
}

void AppendEntry(const char* name, const std::string& text)
{
    if (wxChoice* choice = FindControl<wxChoice>(name))
        choice->Append(wxString::FromUTF8(text));
}

int SpinValue(const char* name)
{
    const wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name);
    // A missing spin control reads as 0, which a test cannot tell from a real 0.
    return spin ? spin->GetValue() : 0;
}

void SetSpinValue(const char* name, int value)
{
    if (wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name))
        spin->SetValue(value);
}

bool CheckBoxValue(const char* name)
{
    const wxCheckBox* box = FindControl<wxCheckBox>(name);
    // False both for a missing box and for an unchecked one.
    return box && box->GetValue();
}

void SetCheckBox(const char* name, bool value)
{
    if (wxCheckBox* box = FindControl<wxCheckBox>(name))
        box->SetValue(value);
}

void HidePanels(std::initializer_list<wxWindow*> panels)
{
    for (wxWindow* panel : panels)
        if (panel)
            panel->Hide();
}
