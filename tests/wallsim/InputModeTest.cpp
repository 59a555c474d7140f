// The custom input-mode list, one input's timing, and IP decoder board modes.
#include <gtest/gtest.h>

#include <cstring>

#include "WallSimTestHelpers.h"

namespace {

class InputModeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }
    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
};

// Width and height go into the fourth and fifth fields as well, and the last six fields are fixed
// at 1 to 6, so the memcmp below catches any field stored in the wrong place.
InputModeRecord Mode(std::int32_t width, std::int32_t height, std::int32_t refresh)
{
    return InputModeRecord{width, height, refresh, 1000 * width, 10 * height, 1, 2, 3, 4, 5, 6};
}

TEST_F(InputModeTest, ListCountFillsUpToTheGivenNumber)
{
    // The default wall holds two custom modes, 1024 and 1280 wide.
    EXPECT_EQ(api.GetInputModeList(nullptr, 0), 2u);
    InputModeRecord modes[3];
    // The 0x44 guard fill shows which records the call actually wrote.
    std::memset(modes, 0x44, sizeof modes);
    EXPECT_EQ(api.GetInputModeList(modes, 1), 1u);
    EXPECT_EQ(modes[0].width, 1024);
    EXPECT_EQ(modes[1].width, 0x44444444);  // beyond the given number
    // Asking for three returns two: the count is the smaller of the given number and the list's
    // length, and records past it stay untouched.
    EXPECT_EQ(api.GetInputModeList(modes, 3), 2u);
    EXPECT_EQ(modes[1].width, 1280);
    EXPECT_EQ(modes[2].width, 0x44444444);
}

TEST_F(InputModeTest, SetListReplacesItAndANullListEmptiesIt)
{
    InputModeRecord list[3] = {Mode(640, 480, 60), Mode(800, 600, 72), Mode(1600, 1200, 85)};
    // The whole list is replaced; the byte-for-byte match below shows every field of all three
    // records was kept.
    EXPECT_NE(api.SetInputModeList(list, 3), 0);
    InputModeRecord back[3] = {};
    ASSERT_EQ(api.GetInputModeList(back, 3), 3u);
    EXPECT_EQ(std::memcmp(back, list, sizeof list), 0);

    EXPECT_EQ(api.SetInputModeList(nullptr, 0), 1);
    EXPECT_EQ(api.GetInputModeList(nullptr, 0), 0u);
    EXPECT_EQ(api.GetInputModeList(back, 3), 0u);
}

TEST_F(InputModeTest, SetInputModeIsStoredPerInputAndLoggedFieldByField)
{
    InputModeRecord row = {1024, 768, 60, 48000, 65000000, 24, 136, 160, 3, 6, 29};
    EXPECT_EQ(api.SetInputMode(0, 1, &row), 1);
    // An unknown board and input, and then a null mode, are refused; all three calls are still
    // logged, as the count of 3 below requires.
    EXPECT_EQ(api.SetInputMode(7, 7, &row), 0);
    EXPECT_EQ(api.SetInputMode(0, 1, nullptr), 0);

    // CallsNamed picks the SetInputMode entries out of the wall's log in call order.
    const auto calls = CallsNamed(wall.ReadLog(), "SetInputMode");
    ASSERT_EQ(calls.size(), 3u);
    const LoggedCall& c = calls[0];
    EXPECT_EQ(c.Num("board"), 0);
    EXPECT_EQ(c.Num("input"), 1);
    EXPECT_EQ(c.Num("width"), 1024);
    EXPECT_EQ(c.Num("refresh"), 60);
    EXPECT_EQ(c.Num("pixelClock"), 48000);  // words at offsets 12 and 16 as sent
    EXPECT_EQ(c.Num("hFrequency"), 65000000);
    EXPECT_EQ(c.Num("vBackPorch"), 29);
    EXPECT_EQ(c.result, "1");
    // A null mode pointer is logged as the text "null".
    EXPECT_EQ(calls[2].Arg("mode"), "null");
}

TEST_F(InputModeTest, IpInputModeIsKeptPerKnownBoard)
{
    std::int32_t code = 0;
    EXPECT_EQ(api.GetIPInputMode(2, &code), 1);
    EXPECT_EQ(code, 0x884);
    EXPECT_NE(api.SetIPInputMode(2, 0x888), 0);
    EXPECT_EQ(api.GetIPInputMode(2, &code), 1);
    EXPECT_EQ(code, 0x888);
    EXPECT_EQ(api.GetIPInputMode(1, &code), 1);  // other boards keep theirs
    EXPECT_EQ(code, 0x884);

    code = 5;
    // Board 9 is unknown: the set is refused, and the get answers 0 without writing code, which
    // keeps 5.
    EXPECT_EQ(api.SetIPInputMode(9, 0x888), 0);
    EXPECT_EQ(api.GetIPInputMode(9, &code), 0);
    EXPECT_EQ(code, 5);
}

}  // namespace
