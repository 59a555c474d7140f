#pragma once
// Spin controls on GTK.

class wxSpinCtrl;

// Sets a spin control's range while its entry keeps the width it has. GTK
// otherwise sizes the entry for the widest number of the range, and a control
// of a fixed size too narrow for that loses a button (GTK warns); a number
// wider than the entry scrolls within it instead.
void SetSpinRangeKeepingWidth(wxSpinCtrl* spin, int min, int max);

// Sets a spin control to a value the library reported, which may lie outside
// the range the control was made with: the range then grows to hold it (and
// goes back to the made one when that holds the value), so that the control
// shows the value and gives it back unchanged while nobody touches it. A null
// control is left alone.
void SetReportedSpinValue(wxSpinCtrl* spin, int value);
