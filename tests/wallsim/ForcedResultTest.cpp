// Forced results: any entry point by name returns a chosen value; 0 makes the
// call fail without touching its outputs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "WallSimTestHelpers.h"

namespace {

class ForcedResultTest : public ::testing::Test {
protected:
    // ASSERT in SetUp ends the test before its body runs, so no test talks to a wall that failed
    // to load; the wall's error text is printed with the failure.
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }
    SimulatedWall wall;
    // Bound from wall, which is declared first and so is already built when this reference is
    // taken; swapping the two members would bind to an unbuilt object.
    const VwApiTable& api = wall.Api();
};

TEST_F(ForcedResultTest, NonZeroReplacesOnlyTheResult)
{
    // force_result answers 1 for a known name and a value that fits; the call still does its work
    // and fills v, and only its return value becomes 2.
    ASSERT_EQ(wall.Control().force_result("GetStreamAttribute", 2), 1);
    std::int32_t v = 0;
    EXPECT_EQ(api.GetStreamAttribute(101, 23, &v), 2);
    EXPECT_EQ(v, CONNECTION_DVI_HDMI);  // still filled

    // 0xFFFFFFFF is accepted and comes back as the full unsigned 32-bit count, while 0x100000000
    // is refused further down, so a forced value must fit in 32 bits.
    ASSERT_EQ(wall.Control().force_result("GetNumFrameCaptured", 0xFFFFFFFFll), 1);
    EXPECT_EQ(api.GetNumFrameCaptured(101), 0xFFFFFFFFu);
    ASSERT_EQ(wall.Control().force_result("SetInputModeList", -1), 1);
    EXPECT_EQ(api.SetInputModeList(nullptr, 0), -1);
    // GetInputModeList is not forced, so its count of 0 shows that SetInputModeList(nullptr, 0)
    // emptied the list even though it answered -1.
    EXPECT_EQ(api.GetInputModeList(nullptr, 0), 0u);  // the work was done
}

TEST_F(ForcedResultTest, ZeroLeavesOutputsAndStateUntouched)
{
    ASSERT_EQ(wall.Control().force_result("GetStream", 0), 1);
    StreamRecord r;
    // Every byte set to 0x6B, so any write by the failing GetStream would show in r.id.
    std::memset(&r, 0x6B, sizeof r);
    EXPECT_EQ(api.GetStream(101, &r), 0);
    EXPECT_EQ(r.id, 0x6B6B6B6B);

    ASSERT_EQ(wall.Control().force_result("SetStream", 0), 1);
    StreamRecord sent = {};
    sent.settings = SETTING_HIDDEN;
    EXPECT_EQ(api.SetStream(101, &sent), 0);
    ASSERT_EQ(wall.Control().force_result("OpenStream", 0), 1);
    EXPECT_EQ(api.OpenStream(0, 0, 0), 0);
    // With OpenStream forced to 0 the stream stays closed; the settings sent to the forced
    // SetStream are checked once nothing is forced any more.
    EXPECT_EQ(wall.Control().is_stream_open(101), 0);

    // "all" drops every forced result at once; afterwards 101's settings still read 0, so the
    // SetStream forced to 0 stored nothing.
    ASSERT_EQ(wall.Control().clear_forced_result("all"), 1);
    EXPECT_EQ(StreamOf(api, 101).settings, 0u);
    EXPECT_EQ(api.GetStream(101, &r), 1);
}

TEST_F(ForcedResultTest, ForcedCountBoundsWhatIsFilled)
{
    ASSERT_EQ(wall.Control().force_result("GetEngines", 2), 1);
    EXPECT_EQ(api.GetEngines(nullptr), 2u);
    EngineRecord engines[4];
    std::memset(engines, 0x11, sizeof engines);
    // The forced 2 bounds the copy as well as the answer, so a buffer sized from the count query
    // is never overrun: only engines[0] and engines[1] are written.
    EXPECT_EQ(api.GetEngines(engines), 2u);
    EXPECT_EQ(engines[1].bounds.left, 1920);
    EXPECT_EQ(engines[2].bounds.left, 0x11111111);  // the program made room for two

    ASSERT_EQ(wall.Control().force_result("LockPreviewSurface", 16), 1);
    std::int32_t w = 64, h = 64;
    // A surface must exist before LockPreviewSurface has anything to report or copy.
    ASSERT_NE(api.CreatePreviewSurface(&w, &h), 0);
    std::uint8_t buf[32];
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(api.LockPreviewSurface(101, nullptr), 16);
    EXPECT_EQ(api.LockPreviewSurface(101, buf), 16);
    // The forced byte count of 16 limits the copy to buf[0..15]; buf[16] keeps its 0xEE guard.
    EXPECT_EQ(buf[16], 0xEE);
}

TEST_F(ForcedResultTest, ClearingOneKeepsTheOthersAndBadNamesAreRefused)
{
    ASSERT_EQ(wall.Control().force_result("GetDesktop", 0), 1);
    ASSERT_EQ(wall.Control().force_result("GetInputBoards", 9), 1);
    // Clearing one name leaves the other forced results in place: GetDesktop answers normally
    // again while GetInputBoards still answers 9.
    ASSERT_EQ(wall.Control().clear_forced_result("GetDesktop"), 1);
    DesktopRecord d = {};
    EXPECT_EQ(api.GetDesktop(&d), 1);
    EXPECT_EQ(api.GetInputBoards(nullptr), 9u);

    // Unknown names are refused with 0, both when forcing and when clearing.
    EXPECT_EQ(wall.Control().force_result("NoSuchCall", 1), 0);
    EXPECT_EQ(wall.Control().force_result("GetDesktop", 0x100000000ll), 0);
    EXPECT_EQ(wall.Control().clear_forced_result("NoSuchCall"), 0);
}

TEST_F(ForcedResultTest, ZeroNewStreamEventIsNull)
{
    // Unforced, the call returns a live handle; forcing 0 on a call that returns a pointer turns
    // the answer into nullptr.
    EXPECT_NE(api.GetNewStreamEvent(), nullptr);
    ASSERT_EQ(wall.Control().force_result("GetNewStreamEvent", 0), 1);
    EXPECT_EQ(api.GetNewStreamEvent(), nullptr);
}

}  // namespace

TEST_F(ForcedResultTest, FillsCanAnswerSuccessAlone)
{
    const WallSimClient& control = wall.Control();
    // An argument other than "one" is refused with 0.
    EXPECT_EQ(control.command("fill-answer sometimes"), 0);
    // With "fill-answer one", a call given a buffer fills it completely but answers 1, while a
    // count query with a null buffer still answers the real count.
    ASSERT_EQ(control.command("fill-answer one"), 1);
    // The counts are unchanged; each fill is whole and answers 1.
    const std::uint32_t streams = api.QueryStreams(nullptr);
    ASSERT_GT(streams, 1u);
    std::vector<StreamRecord> records(streams);
    EXPECT_EQ(api.QueryStreams(records.data()), 1u);
    // The last record matches the last stream from AllStreams, so the fill that answered 1 still
    // wrote every record.
    EXPECT_EQ(records.back().id, AllStreams(api).back().id);
    InputModeRecord modes[2] = {{640, 480, 60, 1, 1, 1, 1, 1, 1, 1, 1}, {800, 600, 60, 1, 1, 1, 1, 1, 1, 1, 1}};
    ASSERT_EQ(api.SetInputModeList(modes, 2), 1);
    InputModeRecord read[2] = {};
    EXPECT_EQ(api.GetInputModeList(nullptr, 0), 2u);
    EXPECT_EQ(api.GetInputModeList(read, 2), 1u);
    EXPECT_EQ(read[1].width, 800);
    // Two queued reports, so the fill of QueryNewStreams has more than one record to write.
    ASSERT_EQ(control.report_stream(101), 1);
    ASSERT_EQ(control.report_stream(205), 1);
    ASSERT_EQ(api.QueryNewStreams(nullptr), 2u);
    StreamRecord reported[2] = {};
    EXPECT_EQ(api.QueryNewStreams(reported), 1u);
    EXPECT_EQ(reported[1].id, 205);

    // set_fill_answer_one(0) turns the switch off again, so a fill answers its count.
    ASSERT_EQ(control.set_fill_answer_one(0), 1);
    EXPECT_EQ(api.GetInputModeList(read, 2), 2u);
}

TEST_F(ForcedResultTest, DelayedCallWaitsWithoutHoldingTheWall)
{
    const WallSimClient& control = wall.Control();
    // An unknown call name and a negative delay are both refused with 0.
    EXPECT_EQ(control.command("delay NoSuchCall 10"), 0);
    EXPECT_EQ(control.command("delay GetDesktop -1"), 0);
    ASSERT_EQ(control.command("delay GetDesktop 300"), 1);
    const auto start = std::chrono::steady_clock::now();
    // Atomic because the thread writes it while the main thread reads it without a lock.
    std::atomic<bool> done{false};
    std::thread slow([&] {
        DesktopRecord desktop = {};
        EXPECT_NE(api.GetDesktop(&desktop), 0);
        done = true;
    });
    // Another call goes through while the delayed one waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // GetEngines answers while GetDesktop is still waiting; a delay that held the whole wall would
    // block this call until the 300 ms had passed.
    EXPECT_GT(api.GetEngines(nullptr), 0u);
    EXPECT_FALSE(done);
    slow.join();
    // Measured from before the thread started, so this checks that the whole delay elapsed, not
    // just part of it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}
