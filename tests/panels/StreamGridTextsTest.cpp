// What the statistics dialog writes into its cells, and how it reads the
// operator's cell edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/StreamGridTexts.h"
#include "wallapi/VwCodes.h"

namespace {

// Present and active together mark an input ready; the cases below give STATUS_PRESENT alone or
// STATUS_CAMERA_CONNECTED alone to get the rows of inputs that are not ready.
constexpr std::uint32_t kReady = STATUS_PRESENT | STATUS_ACTIVE;

// Every record carries the same stored settings, so each ready row expects the "%4d" texts "  30",
// " 640" and " 480". The height is per field for an interlaced record: 720x240 with
// STREAM_INTERLACED is expected as "720x480i@30".
StreamRecord Input(std::uint32_t kind, int width, int height, int rate, std::uint32_t status, bool interlaced = false)
{
    // Value-initialised, so every field not set below is zero.
    StreamRecord record{};
    record.kind = kind;
    record.width = width;
    record.height = height;
    record.sourceRate = rate;
    record.status = status;
    record.flags = interlaced ? static_cast<std::uint32_t>(STREAM_INTERLACED) : 0u;
    record.decimation = 30;
    record.prescaleWidth = 640;
    record.prescaleHeight = 480;
    return record;
}

TEST(StreamGridTextsTest, ReadyInputsShowKindConnectorResolutionAndTheirStoredSettings)
{
    struct Case {
        const char* what;
        StreamRecord record;
        std::int32_t connection;
        GridRowTexts expected;
    };
    // An unknown kind (0x77) or connector (9) gives an empty word, and an IP input gives no
    // connector word at all. A ready IP input without STATUS_CAMERA_CONNECTED shows "inactive" and
    // empty settings, while the interlaced one without it still shows its size.
    const std::vector<Case> cases = {
        {"interlaced video",
         Input(STREAM_KIND_YUV, 720, 240, 30, kReady, true),
         CONNECTION_SVIDEO,
         {"YUV", "SVideo", "720x480i@30", "  30", " 640", " 480"}},
        {"progressive graphics",
         Input(STREAM_KIND_RGB, 1600, 1200, 60, kReady),
         CONNECTION_VGA,
         {"RGB", "VGA", "1600x1200p@60", "  30", " 640", " 480"}},
        {"IP with its camera",
         Input(STREAM_KIND_IP, 1280, 720, 25, kReady | STATUS_CAMERA_CONNECTED),
         0,
         {"IP", "", "1280x720p@25", "  30", " 640", " 480"}},
        {"IP without camera", Input(STREAM_KIND_IP, 1280, 720, 25, kReady), 0, {"IP", "", "inactive", "", "", ""}},
        {"interlaced IP without camera",
         Input(STREAM_KIND_IP, 704, 288, 25, kReady, true),
         0,
         {"IP", "", "704x576i@25", "  30", " 640", " 480"}},
        {"unknown kind and connector",
         Input(0x77, 800, 600, 75, kReady),
         9,
         {"", "", "800x600p@75", "  30", " 640", " 480"}},
        {"DVI/HDMI",
         Input(STREAM_KIND_RGB, 1920, 1080, 60, kReady),
         CONNECTION_DVI_HDMI,
         {"RGB", "DVI/HDMI", "1920x1080p@60", "  30", " 640", " 480"}},
        {"SDI, five-digit setting",
         [] {
             // Built in place because Input always stores 30. The expected "12345" shows that
             // "%4d" pads short numbers but never cuts a longer one.
             StreamRecord r = Input(STREAM_KIND_YUV, 1920, 540, 50, kReady, true);
             r.decimation = 12345;
             return r;
         }(),
         CONNECTION_SDI,
         {"YUV", "SDI", "1920x1080i@50", "12345", " 640", " 480"}},
        {"graphics not ready",
         Input(STREAM_KIND_RGB, 1024, 768, 60, STATUS_PRESENT),
         CONNECTION_VGA,
         {"inactive", "", "", "", "", ""}},
        {"IP not ready",
         Input(STREAM_KIND_IP, 1280, 720, 25, STATUS_CAMERA_CONNECTED),
         0,
         {"IP", "", "unavailable", "", "", ""}},
    };
    for (const Case& c : cases) {
        // Readiness comes from the record's own status here, as the dialog derives it.
        const GridRowTexts row = RowTexts(c.record, IsReadyStatus(c.record.status), c.connection);
        EXPECT_EQ(row.format, c.expected.format) << c.what;
        EXPECT_EQ(row.connection, c.expected.connection) << c.what;
        EXPECT_EQ(row.resolution, c.expected.resolution) << c.what;
        EXPECT_EQ(row.decimation, c.expected.decimation) << c.what;
        EXPECT_EQ(row.prescaleX, c.expected.prescaleX) << c.what;
        EXPECT_EQ(row.prescaleY, c.expected.prescaleY) << c.what;
    }
}

TEST(StreamGridTextsTest, ConnectorWordsCoverOneToSix)
{
    // Connector codes 1 to 6 have words; 0, 7 and -1 map to an empty string.
    const std::vector<std::string> words = {"", "Composite", "SVideo", "Component", "VGA", "DVI/HDMI", "SDI", ""};
    for (int c = 0; c <= 7; ++c)
        EXPECT_EQ(ConnectorWord(c), words[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(ConnectorWord(-1), "");
}

TEST(StreamGridTextsTest, RatesShowTwoDigitsOnlyForReadyInputsAndSourceChangesAlways)
{
    // Render and capture rates are padded to two digits (5 gives "05"). Source changes are
    // unpadded and shown even for an input that is not ready.
    const GridRateTexts ready = RateTexts(true, 5, 60, 3);
    EXPECT_EQ(ready.render, "05");
    EXPECT_EQ(ready.capture, "60");
    EXPECT_EQ(ready.sourceChanges, "3");
    const GridRateTexts idle = RateTexts(false, 5, 60, 0);
    EXPECT_EQ(idle.render, "");
    EXPECT_EQ(idle.capture, "");
    EXPECT_EQ(idle.sourceChanges, "0");
}

TEST(StreamGridTextsTest, AFormatCellTakesThreeIntegersAndIgnoresWhatFollows)
{
    struct Case {
        const char* text;
        bool read;
        TypedTiming timing;
    };
    // Three whitespace-separated integers are required. Anything after the third is ignored ("56x"
    // reads 56), and signs are accepted ("-480"). Other separators fail ("1024x768x60"), and so
    // does a value outside 32 bits.
    const std::vector<Case> cases = {
        {"1024 768 60", true, {1024, 768, 60}},
        {"  1280\t1024   75 Hz", true, {1280, 1024, 75}},
        {"800 600 56x", true, {800, 600, 56}},
        {"+640 -480 60", true, {640, -480, 60}},
        {"1024 768", false, {}},
        {"1024x768x60", false, {}},
        {"RGB", false, {}},
        {"", false, {}},
        {"1024 768 99999999999", false, {}},
    };
    for (const Case& c : cases) {
        // Starting at -7 shows that a successful read overwrites all three fields; after a failed
        // read the fields are not checked.
        TypedTiming timing{-7, -7, -7};
        EXPECT_EQ(ParseTypedTiming(c.text, timing), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(timing.width, c.timing.width) << c.text;
            EXPECT_EQ(timing.height, c.timing.height) << c.text;
            EXPECT_EQ(timing.refresh, c.timing.refresh) << c.text;
        }
    }
}

TEST(StreamGridTextsTest, ASettingCellIsANumberOnlyWhenItHoldsNothingButDigitsBetweenBlanks)
{
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    // Only digits with optional blanks or tabs around them count as a number. A sign, an inner
    // blank or trailing letters rejects the text. 2147483647 is accepted and 2147483648 is not, so
    // an overflow fails instead of wrapping.
    const std::vector<Case> cases = {
        {"30", true, 30},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        // The cell's own "%4d" text, edited in place.
        {"  30", true, 30},
        {"  25 ", true, 25},
        {" 512", true, 512},
        {"\t640\t", true, 640},
        {"30abc", false, 0},
        {"", false, 0},
        {"    ", false, 0},
        {"-30", false, 0},
        {"  -30", false, 0},
        {"+30", false, 0},
        {" +30 ", false, 0},
        {"2147483648", false, 0},
        {"  2147483648 ", false, 0},
        {"3 0", false, 0},
        {" 5 12 ", false, 0},
        {" 30abc ", false, 0},
        {" x30", false, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes a successful read of "0" distinguishable from an untouched value.
        std::int32_t value = -1;
        EXPECT_EQ(ParseCellNumber(c.text, value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
