#pragma once
// The main window's controls as the panels read and set
// them, by their names in the user-interface file. A missing control reads as
// empty, 0 or no selection, and setting it does nothing.
#include <initializer_list>
#include <string>

class wxWindow;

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
