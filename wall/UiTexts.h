#pragma once
// The texts of the user-interface file's hidden "StringFunc" panel
// ("ID_STRING_..." static texts), read by every layer that shows a message.
// The main window registers itself as the window they are found under.
#include <wx/string.h>

#include <vector>

class wxWindow;

// The window under which the texts are looked up; null (the default) makes every text "".
void SetUiTextRoot(wxWindow* root);
wxWindow* UiTextRoot();

// The label of a static text "ID_STRING_..." under the root; "" when it is missing.
wxString StringLabel(const char* name);
// The label of a static text read as a base-10 number; 0 when it is not one.
long StringLabelNumber(const char* name);

// Every "ID_STRING_..." text the program reads, each once.
const std::vector<const char*>& UiTextNames();
// Looks each of them up on the panel that holds them: one that is missing or
// not a static text is reported into the panels' fault list.
void CheckUiTexts(wxWindow* panel);
