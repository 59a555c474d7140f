// A reported value on a spin control: the range widens just enough to hold it
// and goes back to the range the control was made with once that holds it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>

#include <climits>
#include <utility>

#include "platform/gui/SpinControls.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

TEST(SpinControlsTest, AReportedValueWidensTheMadeRangeOnlyAsFarAsItNeeds)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "spin", wxPoint(50, 50), wxSize(200, 80));
    auto* spin = new wxSpinCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxSize(132, -1), wxSP_ARROW_KEYS, -10, 100, 5);
    frame->Show();
    PumpEvents();

    struct Case {
        int value;
        int min, max;  // the range afterwards
    };
    // Each case starts from the one before it: the made range is the measure, not the last one.
    const Case cases[] = {
        {500, -10, 500},         {-4000, -4000, 100},     {50, -10, 100},  {100, -10, 100},
        {INT_MAX, -10, INT_MAX}, {INT_MIN, INT_MIN, 100}, {-10, -10, 100},
    };
    for (const Case& c : cases) {
        SetReportedSpinValue(spin, c.value);
        EXPECT_EQ(spin->GetValue(), c.value);
        EXPECT_EQ(std::make_pair(spin->GetMin(), spin->GetMax()), std::make_pair(c.min, c.max)) << c.value;
    }
    SetReportedSpinValue(nullptr, 7);  // no control, nothing to do

    frame->Destroy();
    PumpEvents();
}

}  // namespace
