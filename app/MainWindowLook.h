#pragma once
// Helpers of the main window's look and page switching.
class wxWindow;

// The opaque colour of the labels "ID_STRING_RED", "ID_STRING_GREEN" and
// "ID_STRING_BLUE" (base 10, 0 when not a number, low 8 bits) as the window's background.
void ApplyBackgroundColour(wxWindow* window);
