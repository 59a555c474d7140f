// Changed-stream reports: queued by the control, counted and fetched with
// QueryNewStreams, signalled on the auto-reset new-stream event.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "WallSimTestHelpers.h"
#include "platform/Event.h"

namespace {

class NewStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wall.Loaded()) << wall.Error();
        // Fetched once here; every test waits on this same handle.
        event = api.GetNewStreamEvent();
        ASSERT_NE(event, nullptr);
    }
    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
    HANDLE event = nullptr;
};

TEST_F(NewStreamTest, ReportSetsTheEventOnceAndQueuesTheChangedRecord)
{
    // A zero timeout polls the event without blocking; nothing has been reported yet.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(api.QueryNewStreams(nullptr), 0u);

    StreamRecord sent = StreamOf(api, 101);
    sent.settings = SETTING_DECIMATION;
    sent.decimation = 30;
    // The settings are sent before the report, so the queued record must carry decimation 30.
    ASSERT_EQ(api.SetStream(101, &sent), 1);
    // The new signal changes the input's size and rate; the last argument of 1 shows up as
    // STREAM_INTERLACED in the report.
    ASSERT_EQ(wall.Control().set_signal(101, 1280, 720, 50, 1), 1);
    ASSERT_EQ(wall.Control().report_stream(101), 1);

    // Auto reset: one wait takes it, the next one finds it clear.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    ASSERT_EQ(api.QueryNewStreams(nullptr), 1u);
    // Two zeroed slots for one expected report, so a second record written by mistake would show a
    // non-zero id.
    StreamRecord got[2] = {};
    ASSERT_EQ(api.QueryNewStreams(got), 1u);
    EXPECT_EQ(got[0].id, 101);
    EXPECT_EQ(got[0].width, 1280);
    EXPECT_EQ(got[0].height, 720);
    EXPECT_EQ(got[0].sourceRate, 50);
    EXPECT_EQ(got[0].flags & STREAM_INTERLACED, STREAM_INTERLACED);
    EXPECT_EQ(got[0].decimation, 30);
    EXPECT_EQ(api.QueryNewStreams(nullptr), 0u);  // fetched reports leave the queue
    EXPECT_EQ(StreamOf(api, 101).width, 1280);    // the change stays
}

TEST_F(NewStreamTest, ReportsQueueInOrderAndStrayIdsAreTheirOwn)
{
    // report_stream accepts only ids that belong to an input, report_stray_stream only ids that do
    // not; each refuses the other kind with 0.
    ASSERT_EQ(wall.Control().report_stream(205), 1);
    ASSERT_EQ(wall.Control().report_stray_stream(4444), 1);
    ASSERT_EQ(wall.Control().report_stream(101), 1);
    EXPECT_EQ(wall.Control().report_stray_stream(101), 0);  // 101 is an input's id
    EXPECT_EQ(wall.Control().report_stream(4444), 0);

    ASSERT_EQ(api.QueryNewStreams(nullptr), 3u);
    StreamRecord got[3] = {};
    ASSERT_EQ(api.QueryNewStreams(got), 3u);
    EXPECT_EQ(got[0].id, 205);
    EXPECT_EQ(got[1].id, 4444);
    // A stray report carries its id with the other fields left at zero.
    EXPECT_EQ(got[1].width, 0);
    EXPECT_EQ(got[2].id, 101);
}

TEST_F(NewStreamTest, ReportArrivingBetweenCountAndFillWaitsForTheNextRound)
{
    ASSERT_EQ(wall.Control().report_stream(205), 1);
    ASSERT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_EQ(api.QueryNewStreams(nullptr), 1u);
    // Queued after the count query, so the program's buffer below has room for only the one report
    // it was told about.
    ASSERT_EQ(wall.Control().report_stream(101), 1);  // the program has room for one

    StreamRecord got[2];
    std::memset(got, 0x3C, sizeof got);
    // The fill copies no more than the pending count, so 101 stays queued; the 0x3C guard in
    // got[1] shows nothing was written past it.
    EXPECT_EQ(api.QueryNewStreams(got), 1u);
    EXPECT_EQ(got[0].id, 205);
    EXPECT_EQ(got[1].id, 0x3C3C3C3C);
    // The event is set again for the report still queued.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_EQ(api.QueryNewStreams(nullptr), 1u);
    EXPECT_EQ(api.QueryNewStreams(got), 1u);
    EXPECT_EQ(got[0].id, 101);
}

TEST_F(NewStreamTest, AnotherThreadWaitingOnTheEventWakes)
{
    DWORD result = WAIT_FAILED;
    // A 5000 ms timeout keeps a broken wake from hanging the run; result is read only after join,
    // so the capture by reference does not race.
    std::thread waiter([&] { result = WaitForSingleObject(event, 5000); });
    // The 20 ms pause gives the waiter time to block before the report arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(wall.Control().report_stream(317), 1);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
}

}  // namespace
