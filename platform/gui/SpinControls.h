#pragma once
// Spin controls on GTK.

class wxSpinCtrl;

// Sets a spin control's range while its entry keeps the width it has. GTK
// otherwise sizes the entry for the widest number of the range, and a control
// of a fixed size too narrow for that loses a button (GTK warns); a number
// wider than the entry scrolls within it instead.
void SetSpinRangeKeepingWidth(wxSpinCtrl* spin, int min, int max);
