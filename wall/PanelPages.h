#pragma once
// The main window shows one panel at a time: switching pages and the default
// button of the page shown.
class wxWindow;

// Makes the button of that name on the panel the window's default item (the
// panel's own one: some button names stand on two panels).
void MakeDefaultButton(wxWindow* panel, const char* name);
// Hides one panel and shows another; either may be null.
void SwitchPanel(wxWindow* from, wxWindow* to);
