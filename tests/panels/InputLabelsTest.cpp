#include "panels/InputLabels.h"
#include "tests/wallapi/BindingFixture.h"

TEST_F(BindingTest, InputLabelsNameKindConnectorAndMode)
{
    Start("labels.ini");
    const char* expected[] = {
        "0 (Board 0) - RGB - DVI/HDMI (1920x1080p@60)",
        "1 (Board 1) - YUV - Composite (720x480i@30)",  // interlaced: twice the field height
        "2 (Board 2) - IP - camera inactive",
        "3 (Board 0) - RGB - inactive",       // active but no signal: no connector, no mode
        "4 (Board 0) - RGB (1280x1024p@75)",  // a connector value the label does not name
        "5 (Board 2) - IP (704x576p@25)",     // a connected camera shows the mode
        "6 (Board 1) - YUV - SDI (1920x1080p@50)",
    };
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(FormatInputLabel(binding.get(), i), expected[i]);

    // Outside the table every field reads 0 and the input is not ready; the
    // label still begins with the index and a blank.
    EXPECT_EQ(FormatInputLabel(binding.get(), 12), "12 (Board 0) - inactive");
    EXPECT_EQ(FormatInputLabel(binding.get(), 4294967295u), "4294967295 (Board 0) - inactive");
    EXPECT_EQ(FormatInputLabel(nullptr, 3), "3 (Board 0) - inactive");
}
