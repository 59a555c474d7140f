// The create panel's window-free rules: the input index read back from a
// label, the easy form's fractions, the size and position check of the
// normal form, and the description's first line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "panels/CreatePanelRules.h"

namespace {

const char* Name(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::Fits: return "fits";
    case WindowPlacement::TooSmall: return "too small";
    case WindowPlacement::TooLarge: return "too large";
    }
    return "?";
}

TEST(CreatePanelRulesTest, LeadingInputIndexReadsTheDigitsBeforeTheFirstOtherCharacter)
{
    struct Case {
        const char* label;
        bool read;
        std::uint32_t index;
    };
    const std::vector<Case> cases = {
        {"12 (Board 1) - RGB - DVI/HDMI (1920x1080p@60)", true, 12},
        {"0 (Board 0) - IP - camera inactive", true, 0},
        {"7", true, 7},
        {"007 (Board 3)", true, 7},
        {"3x (Board 5) 9", true, 3},  // the rest of the label never counts
        {"4294967295 (Board 0) - inactive", true, 4294967295u},
        {"", false, 0},  // no selection: nothing to read
        {"x1", false, 0},
        {" 1 (Board 0)", false, 0},  // a leading blank is not a digit
        {"-1 (Board 0)", false, 0},
        {"4294967296 (Board 0)", false, 0},  // one past 32 bits
        {"99999999999999999999999 (Board 0)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::uint32_t index = 555;
        EXPECT_EQ(LeadingInputIndex(c.label, index), c.read);
        EXPECT_EQ(index, c.read ? c.index : 555u) << "a failed read leaves the index alone";
    }
}

TEST(CreatePanelRulesTest, EasyFrameRateKeepsFifthsOfTheSourceRateAndTruncates)
{
    struct Case {
        int entry;
        std::int32_t sourceRate;
        std::int32_t rate;
    };
    const std::vector<Case> cases = {
        {0, 60, 0},
        {1, 60, 48},
        {2, 60, 36},
        {3, 60, 24},
        {4, 60, 12},
        {5, 60, 0},
        {-1, 60, 0},
        {100, 60, 0},  // outside the five entries: no decimation
        {1, 25, 20},
        {2, 25, 15},
        {3, 25, 10},
        {4, 25, 5},
        {1, 59, 47},
        {2, 59, 35},
        {3, 59, 23},
        {4, 59, 11},  // 47.2, 35.4, 23.6, 11.8 truncated
        {4, 4, 0},
        {2, 0, 0},
        // Multiplication first: 999 * 4 / 5 is 799, where 999 / 5 * 4 would be 796.
        {1, 999, 799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " of " + std::to_string(c.sourceRate) + " Hz");
        EXPECT_EQ(EasyFrameRate(c.entry, c.sourceRate), c.rate);
    }
}

TEST(CreatePanelRulesTest, EasyPrescaleTakesTheSameFifthsOfBothSides)
{
    struct Case {
        int entry;
        std::int32_t width, height;
        std::int32_t prescaleWidth, prescaleHeight;
    };
    const std::vector<Case> cases = {
        {0, 1920, 1080, 0, 0},     {1, 1920, 1080, 1536, 864}, {2, 1920, 1080, 1152, 648},
        {3, 1920, 1080, 768, 432}, {4, 1920, 1080, 384, 216},  {5, 1920, 1080, 0, 0},
        {-1, 1920, 1080, 0, 0},    {3, 720, 288, 288, 115},  // 115.2
        {4, 1366, 768, 273, 153},                            // 273.2 by 153.6
        {2, 0, 0, 0, 0},                                     // an input outside the table reads 0 x 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " of " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const PrescaleSize size = EasyPrescale(c.entry, c.width, c.height);
        EXPECT_EQ(size.width, c.prescaleWidth);
        EXPECT_EQ(size.height, c.prescaleHeight);
    }
}

TEST(CreatePanelRulesTest, CheckWindowPlacementRefusesEmptyAndOverhangingWindows)
{
    using P = WindowPlacement;
    struct Case {
        const char* name;
        int left, top, width, height;
        P placement;
    };
    const std::vector<Case> cases = {
        {"width 0", 0, 0, 0, 300, P::TooSmall},
        {"height 0", 0, 0, 400, 0, P::TooSmall},
        {"negative width", 0, 0, -5, 300, P::TooSmall},
        {"too small wins over too large", 5000, 5000, 0, 300, P::TooSmall},
        {"past the right edge", 1000, 0, 1000, 300, P::TooLarge},
        {"one pixel past the right edge", 921, 0, 1000, 300, P::TooLarge},
        {"past the bottom edge", 0, 100, 400, 1000, P::TooLarge},
        {"ending exactly on the right edge", 920, 0, 1000, 300, P::Fits},
        {"ending exactly on both edges", 0, 0, 1920, 1080, P::Fits},
        {"ending on the bottom edge", 0, 780, 400, 300, P::Fits},
        {"a single pixel", 1919, 1079, 1, 1, P::Fits},
        // A negative position reads as a huge unsigned number: past the edge
        // unless the width carries the sum round past 2^32.
        {"negative left", -2000, 0, 1000, 300, P::TooLarge},
        {"negative top", 0, -500, 400, 300, P::TooLarge},
        {"negative left wrapping round", -100, 0, 200, 300, P::Fits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Name(CheckWindowPlacement(c.left, c.top, c.width, c.height, 1920, 1080)), Name(c.placement));
    }
}

TEST(CreatePanelRulesTest, FirstLineEndsAtTheFirstLineBreak)
{
    struct Case {
        const char* text;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a\r\nb", "a"},
        {"a\nb\nc", "a"},
        {"a\rb", "a"},  // a lone carriage return ends the line too
        {"Lobby camera", "Lobby camera"},
        {"", ""},
        {"\nsecond", ""},
        {"\xc3\xa9t\xc3\xa9\nhiver", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstLine(c.text), c.line);
    }
}

}  // namespace
