#pragma once
// Ranges of the panels' spin controls from wall and input sizes, which the
// library reports as any 32-bit value.
#include <cstdint>

class wxSpinCtrl;

// GTK sizes a spin control's entry for the widest number of its range; in the
// panels' spin controls (132 pixels) a number wider than five characters leaves
// no room for the buttons: GTK warns and drops the "+" button.
constexpr std::int32_t kSpinLargest = 99999;
constexpr std::int32_t kSpinSmallest = -9999;

// Sets [min, max], both held within what the control shows; max is never below min.
void SetSpinRange(wxSpinCtrl* spin, std::int64_t min, std::int64_t max);
