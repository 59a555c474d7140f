// Stream records, open and close, window attachment, attributes and calibration.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "WallSimTestHelpers.h"

namespace {

// Loads a default wall for each test. api can be bound to wall.Api() because members are
// initialised in declaration order, and wall comes first.
class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }
    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
};

// A record as the program sends it, with nonsense in every field the library owns.
StreamRecord ProgramRecord()
{
    StreamRecord r;
    // Every byte starts as 0x5A, so fields owned by the library hold nonsense that the library
    // must ignore.
    std::memset(&r, 0x5A, sizeof r);
    r.flags = STREAM_PREVIEW | 0x1000;  // no interlace bit
    r.settings = SETTING_CROP | SETTING_OUTPUT_BOUNDS | SETTING_ROTATE_90;
    r.prescaleWidth = 640;
    r.prescaleHeight = 480;
    r.decimation = 0;
    r.filtering = 0x4000002;
    r.colorValid = 0xF0000;
    r.brightness = 61;
    r.contrast = 42;
    r.hue = -7;
    r.saturation = 55;
    r.reserved3 = 1234;
    r.crop = RECT{10, 20, 330, 260};
    r.outputBounds = RECT{0, 0, 1920, 1080};
    return r;
}

// Compares the bytes from settings up to, but not including, reserved4, then compares outputBounds
// on its own. This relies on the program-owned fields lying in that span of StreamRecord.
bool SameProgramPart(const StreamRecord& a, const StreamRecord& b)
{
    const std::size_t first = offsetof(StreamRecord, settings);
    const std::size_t last = offsetof(StreamRecord, reserved4);
    return std::memcmp(reinterpret_cast<const char*>(&a) + first, reinterpret_cast<const char*>(&b) + first,
                       last - first) == 0 &&
           std::memcmp(&a.outputBounds, &b.outputBounds, sizeof(RECT)) == 0;
}

// Sends ProgramRecord to closed stream 205, then opens and closes it. The program part must come
// back as sent, and the library fields must be unchanged from before. flags comes back as the sent
// bits with STREAM_INTERLACED added.
TEST_F(StreamTest, GetStreamReturnsTheProgramPartAsLastSentAndKeepsTheLibraryFields)
{
    const StreamRecord before = StreamOf(api, 205);
    const StreamRecord sent = ProgramRecord();
    // Accepted on a closed stream, and kept across open and close.
    StreamRecord copy = sent;
    ASSERT_EQ(api.SetStream(205, &copy), 1);
    // OpenStream takes a board and an input, not an id, so it uses the values read from stream
    // 205.
    ASSERT_EQ(api.OpenStream(before.board, before.input, 0), 1);
    ASSERT_EQ(api.CloseStream(205), 1);

    const StreamRecord got = StreamOf(api, 205);
    EXPECT_TRUE(SameProgramPart(got, sent));
    EXPECT_EQ(got.flags, STREAM_PREVIEW | 0x1000u | STREAM_INTERLACED);
    EXPECT_EQ(got.board, before.board);
    EXPECT_EQ(got.input, before.input);
    EXPECT_EQ(got.id, 205);
    EXPECT_EQ(got.width, before.width);
    EXPECT_EQ(got.height, before.height);
    EXPECT_EQ(got.kind, before.kind);
    EXPECT_EQ(got.sourceRate, before.sourceRate);
    EXPECT_EQ(got.reserved4, before.reserved4);
    EXPECT_EQ(got.status, before.status);

    // QueryStreams lists the same record.
    const auto all = AllStreams(api);
    // The test takes entry 2 of the list to be stream 205. The whole record, library fields
    // included, must match byte for byte.
    EXPECT_EQ(std::memcmp(&all[2], &got, sizeof got), 0);
}

TEST_F(StreamTest, OpenStreamOpensTheStreamOfThatBoardAndInput)
{
    // In the default wall, board 1 input 0 is stream 205, so only that stream opens. Board 9 input
    // 9 matches nothing and returns 0.
    EXPECT_EQ(api.OpenStream(1, 0, 0), 1);
    EXPECT_EQ(wall.Control().is_stream_open(205), 1);
    EXPECT_EQ(wall.Control().is_stream_open(101), 0);
    EXPECT_EQ(api.OpenStream(9, 9, 0), 0);
    EXPECT_EQ(api.CloseStream(205), 1);
    EXPECT_EQ(wall.Control().is_stream_open(205), 0);
}

// CloseStream on a stream that was never opened still returns nonzero. Attaching or detaching
// window 0, or detaching a window that is not attached, returns 0.
TEST_F(StreamTest, HarmlessCallsOnClosedStreamsAndNullWindows)
{
    EXPECT_NE(api.CloseStream(101), 0);  // never opened
    EXPECT_EQ(api.DetachStream(101, 0), 0);
    EXPECT_EQ(api.AttachStream(101, 77), 0);  // a closed stream takes no window
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
    EXPECT_EQ(api.AttachStream(101, 0), 0);
    EXPECT_EQ(api.DetachStream(101, 0), 0);
    EXPECT_EQ(api.DetachStream(101, 999), 0);  // not attached
}

// Attaching window 4001 again replaces its region rather than adding an entry, so two attachments
// remain. A null region is refused. Detach removes one entry, and CloseStream removes the rest.
TEST_F(StreamTest, AttachRecordsWindowsAndRegionsUntilDetachOrClose)
{
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
    RECT region = {0, 0, 960, 540};
    ASSERT_EQ(api.AttachStream(101, 4001), 1);
    ASSERT_EQ(api.AttachStreamRegion(101, &region, 4002), 1);
    RECT moved = {100, 100, 500, 400};
    ASSERT_EQ(api.AttachStreamRegion(101, &moved, 4001), 1);  // re-attach: new region
    EXPECT_EQ(api.AttachStreamRegion(101, nullptr, 4003), 0);

    WallSimAttachment a[4] = {};
    ASSERT_EQ(wall.Control().get_attachments(101, a, 4), 2);
    // Entries keep the order of first attachment, so 4001 stays first after its re-attach, with
    // the moved region 100,100,500,400.
    EXPECT_EQ(a[0].window, 4001u);
    EXPECT_EQ(a[0].left, 100);
    EXPECT_EQ(a[0].bottom, 400);
    EXPECT_EQ(a[1].window, 4002u);
    EXPECT_EQ(a[1].right, 960);

    EXPECT_EQ(api.DetachStream(101, 4001), 1);
    EXPECT_EQ(wall.Control().get_attachments(101, a, 4), 1);
    EXPECT_EQ(api.CloseStream(101), 1);
    EXPECT_EQ(wall.Control().get_attachments(101, a, 4), 0);
}

TEST_F(StreamTest, AttributesAndCalibrationAreStoredPerStream)
{
    std::int32_t v = -1;
    // Attributes 23 and 24 answer, but 25 fails with 0 and leaves v at -1.
    EXPECT_EQ(api.GetStreamAttribute(101, 23, &v), 1);
    EXPECT_EQ(v, CONNECTION_DVI_HDMI);
    v = -1;
    EXPECT_EQ(api.GetStreamAttribute(101, 24, &v), 1);
    EXPECT_EQ(v, 0);
    v = -1;
    EXPECT_EQ(api.GetStreamAttribute(101, 25, &v), 0);
    EXPECT_EQ(v, -1);

    EXPECT_EQ(api.SetStreamInputPLLRate(101, 2080), 1);
    EXPECT_EQ(api.SetStreamInputPhaseAdjust(101, 17), 1);
    EXPECT_EQ(api.SetStreamCaptureStartOffsets(101, 12, -3), 1);
    std::int32_t pll = 0, phase = 0, x = 0, y = 0;
    EXPECT_EQ(api.GetStreamInputPLLRate(101, &pll), 1);
    EXPECT_EQ(api.GetStreamInputPhaseAdjust(101, &phase), 1);
    EXPECT_EQ(api.GetStreamCaptureStartOffsets(101, &x, &y), 1);
    EXPECT_EQ(pll, 2080);
    EXPECT_EQ(phase, 17);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -3);
    // Another stream keeps its own values.
    EXPECT_EQ(api.GetStreamInputPLLRate(102, &pll), 1);
    // Stream 102 keeps its default of 1280 + 1280 / 4 = 1600, so the 2080 set on 101 did not spill
    // over.
    EXPECT_EQ(pll, 1280 + 1280 / 4);

    // Turning auto-detection on or off sets or clears STATUS_AUTO_DETECT in the status field of
    // the stream record.
    EXPECT_EQ(api.SetStreamAutoDetection(101, 1), 1);
    EXPECT_EQ(StreamOf(api, 101).status & STATUS_AUTO_DETECT, STATUS_AUTO_DETECT);
    EXPECT_EQ(api.SetStreamAutoDetection(101, 0), 1);
    EXPECT_EQ(StreamOf(api, 101).status & STATUS_AUTO_DETECT, 0u);
}

TEST_F(StreamTest, InputIndexesAreNotStreamIds)
{
    // The default wall has inputs 0 to 5 with ids 101 ... 318: per-stream calls
    // by index fail (0) and leave their outputs as they were (else -1).
    using Probe = std::function<std::int64_t(std::int32_t)>;
    // Each probe returns the call's result when its outputs are untouched, and -1 otherwise. A
    // single comparison with 0 then checks both that the call failed and that nothing was written.
    const std::vector<std::pair<const char*, Probe>> calls = {
        {"GetStream",
         [&](std::int32_t id) -> std::int64_t {
             StreamRecord r;
             std::memset(&r, 0x33, sizeof r);
             const std::int32_t n = api.GetStream(id, &r);
             // board still holding the fill bytes means GetStream wrote nothing into the record.
             return r.board == 0x33333333 ? n : -1;
         }},
        {"GetStreamAttribute",
         [&](std::int32_t id) -> std::int64_t {
             std::int32_t v = 77;
             const std::int32_t n = api.GetStreamAttribute(id, 23, &v);
             return v == 77 ? n : -1;
         }},
        {"GetStreamCaptureStartOffsets",
         [&](std::int32_t id) -> std::int64_t {
             std::int32_t x = 7, y = 7;
             const std::int32_t n = api.GetStreamCaptureStartOffsets(id, &x, &y);
             return x == 7 && y == 7 ? n : -1;
         }},
        {"GetStreamInputPLLRate",
         [&](std::int32_t id) -> std::int64_t {
             std::int32_t v = 77;
             const std::int32_t n = api.GetStreamInputPLLRate(id, &v);
             return v == 77 ? n : -1;
         }},
        {"SetStream",
         [&](std::int32_t id) -> std::int64_t {
             StreamRecord r = {};
             return api.SetStream(id, &r);
         }},
        {"SetStreamInputPhaseAdjust",
         [&](std::int32_t id) -> std::int64_t { return api.SetStreamInputPhaseAdjust(id, 1); }},
        {"CloseStream", [&](std::int32_t id) -> std::int64_t { return api.CloseStream(id); }},
        {"GetNumFrameCaptured", [&](std::int32_t id) -> std::int64_t { return api.GetNumFrameCaptured(id); }},
        {"GetCameraEx",
         [&](std::int32_t id) -> std::int64_t {
             CameraRecord c = {};
             return api.GetCameraEx(id, &c);
         }},
    };
    for (const auto& call : calls) {
        // Indexes 0 to 5 cover every input of the default wall, and none equals a stream id, so
        // every call must return 0.
        for (std::int32_t index = 0; index < 6; ++index)
            EXPECT_EQ(call.second(index), 0) << call.first << " with index " << index;
    }
}

}  // namespace
