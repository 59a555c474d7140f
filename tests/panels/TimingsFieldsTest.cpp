// The custom input-timings panel's entry fields: what passes as a number and
// how the eleven fields make one mode.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "panels/TimingsFields.h"

namespace {

// ParseTimingField accepts one optional + or - followed only by digits, and the value must fit in
// std::int32_t. A space anywhere, a unit, a double sign or a bare sign is refused. 2147483647 and
// -2147483648 read, while 2147483648 and -2147483649 fail.
TEST(TimingsFieldsTest, AFieldIsAnOptionalSignAndDigitsThatFitIn32Bits)
{
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {"60", true, 60},
        {"+60", true, 60},
        {"-16", true, -16},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"1 024", false, 0},
        {" 60", false, 0},
        {"60 ", false, 0},
        {"sixty", false, 0},
        {"60Hz", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"+-5", false, 0},
    };
    for (const Case& c : cases) {
        // The value starts at -99, so a read that claims success but leaves it untouched cannot
        // match the expected value. After a refused field the value is not checked.
        std::int32_t value = -99;
        EXPECT_EQ(ParseTimingField(c.text, value), c.read) << '"' << c.text << '"';
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TimingsFieldsTest, ElevenFieldsFillTheModeInOrderAndTheFirstBadOneIsNamed)
{
    std::array<std::string, 11> texts = {"1280", "1024", "+60", "108000000", "64000", "48",
                                         "112",  "248",  "1",   "3",         "38"};
    InputModeRecord mode{};
    // A result of -1 means all eleven fields read. They fill the record in order: width, height,
    // refresh, pixel clock, horizontal frequency, then the horizontal front porch, sync and back
    // porch, then the vertical ones.
    ASSERT_EQ(ParseTimingFields(texts, mode), -1);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.refresh, 60);
    EXPECT_EQ(mode.pixelClock, 108000000);
    EXPECT_EQ(mode.hFrequency, 64000);
    EXPECT_EQ(mode.hFrontPorch, 48);
    EXPECT_EQ(mode.hSync, 112);
    EXPECT_EQ(mode.hBackPorch, 248);
    EXPECT_EQ(mode.vFrontPorch, 1);
    EXPECT_EQ(mode.vSync, 3);
    EXPECT_EQ(mode.vBackPorch, 38);

    // Fields 4 and 9 are both bad and the result is 4, so the lowest bad index is the one
    // reported.
    texts[4] = "";
    texts[9] = "x";
    EXPECT_EQ(ParseTimingFields(texts, mode), 4);
}

TEST(TimingsFieldsTest, ListEntriesNameWidthHeightAndRefresh)
{
    InputModeRecord mode{};
    mode.width = 1280;
    mode.height = 1024;
    mode.refresh = 60;
    EXPECT_EQ(TimingEntry(mode), "1280 x 1024 @ 60Hz");
}

}  // namespace
