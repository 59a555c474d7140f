#pragma once
// The main window's controls found by their names in the user-interface file,
// as a test drives them: by the names an operator's tools see. A missing
// control reads as empty, 0 or no selection, and setting it does nothing.
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <initializer_list>
#include <string>

#include "app/tsFrame.h"
#include "wall/UiTexts.h"

// The first window of that name under the main window, when it is a T; else null.
template <class T>
T* FindControl(const char* name)
{
    if (!g_mainFrame)
        return nullptr;
    return dynamic_cast<T*>(g_mainFrame->FindWindow(XRCID(name)));
}

// The text of a text field, or the label of a static text, as UTF-8.
std::string ControlText(const char* name);
// Sets a text field's value (no text event) or a static text's label, literally.
void SetControlText(const char* name, const std::string& text);
void EnableControl(const char* name, bool enable);
void ShowControl(const char* name, bool show);
bool IsControlEnabled(const char* name);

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
