/*
 * Clamps min into the range the panels' spin controls can show, then max between that result and
 * the upper limit, before setting both.
 */
#include "SpinRange.h"

#include <wx/spinctrl.h>

#include <algorithm>

void SetSpinRange(wxSpinCtrl* spin, std::int64_t min, std::int64_t max)
{
    if (!spin)
        return;
    const std::int64_t low = std::clamp<std::int64_t>(min, kSpinSmallest, kSpinLargest);
    const std::int64_t high = std::clamp<std::int64_t>(max, low, kSpinLargest);
    spin->SetRange(static_cast<int>(low), static_cast<int>(high));
}
