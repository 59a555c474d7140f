// The advanced panel's rules without windows: the filter list, the settings
// shown for a record, the frame size, the board's FPGA and serial texts and
// the reading of its number fields.
#include <gtest/gtest.h>

#include <cstring>

#include "panels/AdvancedPanelRules.h"
#include "wallapi/VwCodes.h"

namespace {

// Zeroes the whole record before setting its size, so no setting bit is on and every other field
// reads 0 unless a test sets it.
StreamRecord Record(std::int32_t width, std::int32_t height)
{
    StreamRecord r;
    std::memset(&r, 0, sizeof r);
    r.width = width;
    r.height = height;
    return r;
}

// Zeroes the record first, like Record, so only the four given fields carry values.
FpgaRecord Fpga(std::int32_t board, std::int32_t major, std::int32_t minor, std::int32_t model)
{
    FpgaRecord f;
    std::memset(&f, 0, sizeof f);
    f.board = board;
    f.versionMajor = major;
    f.versionMinor = minor;
    f.model = model;
    return f;
}

}  // namespace

// The list order is not the value order: the bottom-field choice has value 4 but comes before
// Adaptive, which has 3. A selection index therefore cannot stand in for a filter value.
TEST(AdvancedPanelRules, FiltersInChoiceOrderWithTheirOwnValues)
{
    const std::vector<FilterChoice> filters = DeinterlaceFilters();
    ASSERT_EQ(filters.size(), 5u);
    const std::pair<const char*, std::int32_t> expected[] = {
        {"Bob", 0}, {"Weave", 1}, {"Single Field: Top Field", 2}, {"Single Field: Bottom Field", 4}, {"Adaptive", 3}};
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].name, expected[i].first);
        EXPECT_EQ(filters[i].value, expected[i].second) << filters[i].name;
    }
}

// A stored setting is shown only while its bit in settings is on; otherwise it reads 0.
TEST(AdvancedPanelRules, SettingsWhoseBitIsClearShowZero)
{
    StreamRecord r = Record(1920, 1080);
    r.decimation = 25;
    r.prescaleWidth = 960;
    r.prescaleHeight = 540;
    r.crop = RECT{10, 20, 300, 400};
    ShownSettings shown = ShownSettingsOf(r);
    EXPECT_EQ(shown.decimation, 0);
    EXPECT_EQ(shown.prescaleWidth, 0);
    EXPECT_EQ(shown.prescaleHeight, 0);
    EXPECT_EQ(shown.crop.left + shown.crop.top + shown.crop.right + shown.crop.bottom, 0);

    // SETTING_PRESCALE_X stays off here, so the stored width of 960 still shows 0.
    r.settings = SETTING_DECIMATION | SETTING_PRESCALE_Y | SETTING_CROP;
    shown = ShownSettingsOf(r);
    EXPECT_EQ(shown.decimation, 25);
    EXPECT_EQ(shown.prescaleWidth, 0);  // each axis by its own bit
    EXPECT_EQ(shown.prescaleHeight, 540);
    EXPECT_EQ(shown.crop.left, 10);
    EXPECT_EQ(shown.crop.bottom, 400);
}

TEST(AdvancedPanelRules, FrameSizeInMegabytesAfterPrescale)
{
    StreamRecord r = Record(1920, 1080);
    // 1920*1080*4 bytes = 8294400, and 8294400 / 1048576 gives 7.91.
    EXPECT_EQ(FrameSizeText(r), "7.91");
    r.prescaleWidth = 960;
    r.prescaleHeight = 540;
    EXPECT_EQ(FrameSizeText(r), "7.91");  // stored, but not on
    r.settings = SETTING_PRESCALE_X;
    // Only the width bit is on: 960*1080*4 / 1048576 = 3.955, which shows as 3.96, while the
    // height stays 1080.
    EXPECT_EQ(FrameSizeText(r), "3.96");
    EXPECT_EQ(FrameSizeText(Record(0, 0)), "0.00");
}

// The first two FPGAs of the board fill the two pairs in table order. A board with none falls back
// to the single entry at position 0. Code 42 gives "None" for both of its texts, code 0 gives an
// empty model but keeps its version, and an empty table gives "None" throughout.
TEST(AdvancedPanelRules, FpgaTextsOfTheBoard)
{
    struct Case {
        const char* what;
        std::vector<FpgaRecord> fpgas;
        std::int32_t board;
        FpgaTexts expected;
    };
    const Case cases[] = {
        {"two of the board",
         {Fpga(0, 1, 1, 1), Fpga(2, 3, 4, 6), Fpga(2, 5, 6, 8)},
         2,
         {"TQA-DVI4", "3.4", "IP-TQN", "5.6"}},
        {"single FPGA", {Fpga(1, 2, 0, 2), Fpga(3, 1, 0, 1)}, 1, {"TQA-VID8", "2.0", "None", "None"}},
        {"board without FPGA takes position 0",
         {Fpga(0, 7, 1, 3), Fpga(0, 7, 2, 4)},
         9,
         {"TQB-RGB4", "7.1", "None", "None"}},
        {"first code without a model", {Fpga(0, 1, 2, 42), Fpga(0, 3, 4, 10)}, 0, {"None", "None", "TQC-VID8", "3.4"}},
        {"second code without a model", {Fpga(0, 1, 2, 11), Fpga(0, 3, 4, 0)}, 0, {"TQC-SDI", "1.2", "", "3.4"}},
        {"empty table", {}, 0, {"None", "None", "None", "None"}},
    };
    for (const Case& c : cases) {
        // For the empty table, data() may be null, with a count of 0.
        const FpgaTexts t = BoardFpgaTexts(c.fpgas.data(), static_cast<std::uint32_t>(c.fpgas.size()), c.board);
        EXPECT_EQ(t.model1, c.expected.model1) << c.what;
        EXPECT_EQ(t.version1, c.expected.version1) << c.what;
        EXPECT_EQ(t.model2, c.expected.model2) << c.what;
        EXPECT_EQ(t.version2, c.expected.version2) << c.what;
    }
}

TEST(AdvancedPanelRules, BoardSerialReadWithinItsField)
{
    InputBoardRecord boards[2];
    std::memset(boards, 0, sizeof boards);
    std::strcpy(boards[0].serial, "KSV-0001");
    // This fills the whole serial with no terminator. The 'X' in the next byte would show up if
    // the read ran past the field.
    std::memset(boards[1].serial, 'S', sizeof boards[1].serial);  // no terminator
    boards[1].unused[0] = 'X';
    EXPECT_EQ(BoardSerialText(boards, 2, 0), "KSV-0001");
    // The field is 17 bytes, so all 17 are taken and the read stops at the field's end.
    EXPECT_EQ(BoardSerialText(boards, 2, 1), std::string(17, 'S'));
    // An index of 2 (past the count) or -1 yields an empty text.
    EXPECT_EQ(BoardSerialText(boards, 2, 2), "");
    EXPECT_EQ(BoardSerialText(boards, 2, -1), "");
}

// Leading spaces are skipped, and one sign is allowed only directly before the digits. Reading
// stops at the first non-digit, and no digits gives 0. A value outside the int32 range gives 0
// rather than being clamped.
TEST(AdvancedPanelRules, NumberFieldsTakeTheLeadingDigits)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"  12", 12},
        {"12abc", 12},
        {"-5", -5},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {" - 3", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(c.first), c.second) << '"' << c.first << '"';
}
