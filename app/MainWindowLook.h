#pragma once
// Helpers of the main window's look and page switching.
class wxWindow;

// The opaque colour of the labels "ID_STRING_RED", "ID_STRING_GREEN" and
// "ID_STRING_BLUE" (base 10, 0 when not a number, low 8 bits) as the window's background.
void ApplyBackgroundColour(wxWindow* window);
// Makes the button of that name on the panel the window's default item (the
// panel's own one: some button names stand on two panels).
void MakeDefaultButton(wxWindow* panel, const char* name);
// Hides one panel and shows another; either may be null.
void SwitchPanel(wxWindow* from, wxWindow* to);
