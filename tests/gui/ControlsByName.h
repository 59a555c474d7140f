#pragma once
// The controls of the main window (or of the window a test of one panel set
// instead) found by their names in the user-interface file, as a test drives
// them: by the names an operator's tools see. A missing control reads as
// empty, 0 or no selection, and setting it does nothing.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "wall/UiTexts.h"

// The window the controls are looked for under instead of the main window;
// null (the default) for the main window.
void SetControlRoot(wxWindow* root);
wxWindow* ControlRoot();

// The first window of that name under the root, when it is a T; else null.
template <class T>
T* FindControl(const char* name)
{
    wxWindow* root = ControlRoot();
    if (!root)
        return nullptr;
    return dynamic_cast<T*>(root->FindWindow(XRCID(name)));
}

// The text of a text field, or the label of a static text, as UTF-8.
std::string ControlText(const char* name);
// Sets a text field's value (no text event) or a static text's label, literally.
void SetControlText(const char* name, const std::string& text);
void EnableControl(const char* name, bool enable);
void ShowControl(const char* name, bool show);
bool IsControlEnabled(const char* name);

// The entries of a choice, or of a list box, in order; none when it is missing.
std::vector<std::string> ChoiceEntries(const char* name);
std::vector<std::string> ListEntries(const char* name);

// The selected position of a choice, -1 without one.
int ChoiceSelection(const char* name);
// Selects a position of a choice; one outside the entries leaves none selected.
void SelectEntry(const char* name, int position);
void ClearChoice(const char* name);
void AppendEntry(const char* name, const std::string& text);

int SpinValue(const char* name);
void SetSpinValue(const char* name, int value);
bool CheckBoxValue(const char* name);
void SetCheckBox(const char* name, bool value);

// Hides every panel given (null ones are skipped).
void HidePanels(std::initializer_list<wxWindow*> panels);
