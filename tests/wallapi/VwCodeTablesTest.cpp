/*
 * Checks the pure translations between the wall's flag and code words and the program's
 * enumerations. These cover the desktop mode, the overlay choice, the filtering word, the IP input
 * mode code and the FPGA model name. Each test runs a table of cases, and where a decoder exists
 * it decodes the encoded word to show the round trip. Decoding tests bits in a fixed order, so the
 * first bit matched wins when several are set. Encoders return false for a value outside their
 * range and leave the word untouched.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "wallapi/VwCodeTables.h"

// The cases fix the order of tests in the decoder. 0x400 is checked before 0x800, and both come
// before the dynamic bit, so 0x80000C00 is STATIC_XY. A size bit counts only with 0x80000000 set,
// and 0x1000000 is tried first, so 0x83000000 gives 16MB. Zero gives STATIC.
TEST(DesktopModeDecode, TestsTheBitsInOrder)
{
    struct Case {
        std::uint32_t flags;
        DesktopMode mode;
    } cases[] = {
        {0x400, DESKTOP_STATIC_XY},
        {0x800, DESKTOP_DYNAMIC_XY},
        {0xC00, DESKTOP_STATIC_XY},  // both XY bits: static wins
        {0x0, DESKTOP_STATIC},
        {0x1000000, DESKTOP_STATIC},  // a size bit without the dynamic bit
        {0x81000000, DESKTOP_DYNAMIC_16MB},
        {0x82000000, DESKTOP_DYNAMIC_32MB},
        {0x84000000, DESKTOP_DYNAMIC_48MB},
        {0x83000000, DESKTOP_DYNAMIC_16MB},
        {0x80000000, DESKTOP_UNKNOWN},  // dynamic alone
        {0x800000A5, DESKTOP_UNKNOWN},  // overlay bits do not count
        {0x80000C00, DESKTOP_STATIC_XY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDesktopMode(c.flags), c.mode) << std::hex << c.flags;
}

// Encoding clears only the mode bits and sets the new ones. For example, DYNAMIC_16MB on
// 0x00000CA5 clears 0xC00 and adds 0x81000000, giving 0x810000A5. The 0x78000000 bits in the last
// case survive, so only 0x07000000 among the top bits is treated as size.
TEST(DesktopModeEncode, KeepsEveryBitButTheModeBits)
{
    struct Case {
        std::int32_t mode;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {
        {DESKTOP_STATIC, 0x870000A5, 0x000000A5},
        {DESKTOP_DYNAMIC_16MB, 0x00000CA5, 0x810000A5},
        {DESKTOP_DYNAMIC_32MB, 0x810000A5, 0x820000A5},
        {DESKTOP_DYNAMIC_48MB, 0x0, 0x84000000},
        {DESKTOP_STATIC_XY, 0x84000800, 0x400},
        {DESKTOP_DYNAMIC_XY, 0x780000A5, 0x780008A5},  // unnamed high bits are kept
    };
    for (const Case& c : cases) {
        std::uint32_t flags = c.before;
        EXPECT_TRUE(EncodeDesktopMode(flags, c.mode)) << c.mode;
        EXPECT_EQ(flags, c.after) << c.mode;
        // Decoding each encoded word must give back the mode just encoded.
        EXPECT_EQ(DecodeDesktopMode(flags), c.mode);
    }
    // Modes outside the six named values are refused, and the 0x12345678 word must come back
    // unchanged.
    for (std::int32_t bad : {-1, 6, 7, 100}) {
        std::uint32_t flags = 0x12345678;
        EXPECT_FALSE(EncodeDesktopMode(flags, bad));
        EXPECT_EQ(flags, 0x12345678u);
    }
}

// Each overlay choice rewrites only the low overlay bits, and 0x800 is kept in every case.
// Applying the overlay that is already set, TRIPLE_32 on 0x8A4, changes nothing.
TEST(OverlayModes, ClearAndSetTheirBits)
{
    struct Case {
        std::int32_t overlay;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {
        {OVERLAY_PRIMARY, 0x8A4, 0x881},  // double/triple bits stay
        {OVERLAY_DOUBLE_16, 0x8A1, 0x854}, {OVERLAY_DOUBLE_32, 0x891, 0x864}, {OVERLAY_TRIPLE_16, 0x861, 0x894},
        {OVERLAY_TRIPLE_32, 0x851, 0x8A4}, {OVERLAY_TRIPLE_32, 0x8A4, 0x8A4},
    };
    for (const Case& c : cases) {
        std::uint32_t flags = c.before;
        EXPECT_TRUE(ApplyOverlayMode(flags, c.overlay));
        EXPECT_EQ(flags, c.after) << c.overlay;
    }
    std::uint32_t flags = 0x8A4;
    // A desktop-mode value and the out-of-range 11 are both refused without changing the word.
    EXPECT_FALSE(ApplyOverlayMode(flags, DESKTOP_DYNAMIC_XY));
    EXPECT_FALSE(ApplyOverlayMode(flags, 11));
    EXPECT_EQ(flags, 0x8A4u);
}

// Each filter maps to one word, and FilteringFromWord must give the filter back.
TEST(Filtering, WordsAndBack)
{
    struct Case {
        std::int32_t filtering;
        std::uint32_t word;
    } cases[] = {
        {FILTERING_BOB, 0x1000000},      {FILTERING_WEAVE, 0x2000000},        {FILTERING_TOP_FIELD, 0x4000001},
        {FILTERING_ADAPTIVE, 0x8000000}, {FILTERING_BOTTOM_FIELD, 0x4000002},
    };
    for (const Case& c : cases) {
        std::uint32_t word = 0;
        EXPECT_TRUE(FilteringWord(c.filtering, word));
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(FilteringFromWord(word), c.filtering);
    }
    // The two field filters share one bit.
    EXPECT_EQ(0x4000001u & 0x4000002u, 0x4000000u);
    // With no filter bit set the result is BOB. The shared field bit alone reads as TOP_FIELD.
    EXPECT_EQ(FilteringFromWord(0), FILTERING_BOB);
    EXPECT_EQ(FilteringFromWord(0x4000000), FILTERING_TOP_FIELD);
    EXPECT_EQ(FilteringFromWord(0x3000000), FILTERING_BOB);  // first bit tested wins
    std::uint32_t word = 0xABCD;
    // Values outside the five filters are refused, and the 0xABCD word is left as it was.
    EXPECT_FALSE(FilteringWord(7, word));
    EXPECT_FALSE(FilteringWord(-1, word));
    EXPECT_EQ(word, 0xABCDu);
}

TEST(IpInputModes, CodesBothWays)
{
    const std::int32_t codes[] = {0x882, 0x884, 0x888, 0x88A};
    // codes[mode] assumes that IP_MODE_CIF is 0 and that the four modes are consecutive up to
    // IP_MODE_DYNAMIC.
    for (std::int32_t mode = IP_MODE_CIF; mode <= IP_MODE_DYNAMIC; ++mode) {
        EXPECT_EQ(IpInputModeCode(mode), codes[mode]);
        EXPECT_EQ(IpInputModeFromCode(codes[mode]), mode);
    }
    // An out-of-range mode falls back to the code 0x884, and an unknown code falls back to
    // IP_MODE_D1.
    EXPECT_EQ(IpInputModeCode(4), 0x884);
    EXPECT_EQ(IpInputModeCode(-1), 0x884);
    EXPECT_EQ(IpInputModeFromCode(0), IP_MODE_D1);
    EXPECT_EQ(IpInputModeFromCode(0x889), IP_MODE_D1);
}

TEST(FpgaModels, NamesAndCodesWithout)
{
    // Several model numbers share one name, as 5 to 7 all do. 0 and 12 lie outside the table and
    // give null.
    EXPECT_STREQ(FpgaModelName(1), "TQA-RGB4");
    EXPECT_STREQ(FpgaModelName(5), "TQA-DVI4");
    EXPECT_STREQ(FpgaModelName(6), "TQA-DVI4");
    EXPECT_STREQ(FpgaModelName(7), "TQA-DVI4");
    EXPECT_STREQ(FpgaModelName(11), "TQC-SDI");
    EXPECT_EQ(FpgaModelName(0), nullptr);
    EXPECT_EQ(FpgaModelName(12), nullptr);
}
