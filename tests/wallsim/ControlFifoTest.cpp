// The control FIFO: line commands written from outside reach the wall.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "WallSimTestHelpers.h"
#include "platform/Event.h"

namespace {

class ControlFifoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }
    // These options give the wall a control FIFO, as the first test checks.
    SimulatedWall wall{WallOptions(std::string(), true)};
    const VwApiTable& api = wall.Api();
};

TEST_F(ControlFifoTest, LibraryMakesTheFifo)
{
    struct stat st;
    ASSERT_EQ(stat(wall.ControlPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ControlFifoTest, CommandsFromSuccessiveWritersTakeEffect)
{
    // Each write opens and closes the FIFO: the library reopens it for the next writer.
    ASSERT_TRUE(wall.WriteControl("status 101 0x1"));
    // Commands are handled on the library's own thread, so the effect is polled for rather than
    // expected at once.
    EXPECT_TRUE(WaitUntil([&] { return StreamOf(api, 101).status == 0x1u; }));

    // Status words joined by | add their bits together. This line reads back as STATUS_PRESENT |
    // STATUS_ACTIVE | STATUS_AUTO_DETECT.
    ASSERT_TRUE(wall.WriteControl("report 205 width=1280 height=720 rate=50 status=ready|autodetect"));
    ASSERT_TRUE(WaitUntil([&] { return api.QueryNewStreams(nullptr) == 1u; }));
    StreamRecord got = {};
    ASSERT_EQ(api.QueryNewStreams(&got), 1u);
    EXPECT_EQ(got.id, 205);
    EXPECT_EQ(got.width, 1280);
    EXPECT_EQ(got.sourceRate, 50);
    EXPECT_EQ(got.status, STATUS_PRESENT | STATUS_ACTIVE | STATUS_AUTO_DETECT);
    // A queued report also sets the new-stream event, which is seen here with a zero timeout.
    EXPECT_EQ(WaitForSingleObject(api.GetNewStreamEvent(), 0), WAIT_OBJECT_0);

    ASSERT_TRUE(wall.WriteControl("force GetStreamAttribute 2"));
    std::int32_t v = 0;
    // While forced, GetStreamAttribute returns 2 for any stream and attribute.
    EXPECT_TRUE(WaitUntil([&] { return api.GetStreamAttribute(101, 23, &v) == 2; }));
}

TEST_F(ControlFifoTest, OneWriteOfManyLinesWithCommentsBadLinesAndCrLf)
{
    // CRLF line ends and # comments are accepted, and a bad line is skipped on its own. The
    // captured count is just under 2^32 and must come back exactly.
    ASSERT_TRUE(
        wall.WriteControl("# a comment\r\n"
                          "counters 102 4294967290 5\r\n"
                          "status 101 sleepy\n"  // bad: changes nothing, the rest still runs
                          "\n"
                          "report 101 width=-5\n"  // bad
                          "signal 206 width=800 height=600\n"
                          "unforce all"));
    EXPECT_TRUE(WaitUntil([&] { return StreamOf(api, 206).width == 800; }));
    EXPECT_EQ(StreamOf(api, 206).height, 600);
    EXPECT_EQ(api.GetNumFrameCaptured(102), 4294967290u);
    EXPECT_EQ(api.GetNumFrameRendered(102), 5u);
    // The two bad lines leave 101 with the status and width it had at the start.
    EXPECT_EQ(StreamOf(api, 101).status, STATUS_PRESENT | STATUS_ACTIVE);
    EXPECT_EQ(StreamOf(api, 101).width, 1920);
    EXPECT_EQ(api.QueryNewStreams(nullptr), 0u);  // neither "signal" nor the bad report reported
}

TEST_F(ControlFifoTest, LastLineWithoutLineEndIsRun)
{
    const int fd = open(wall.ControlPath().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const char text[] = "status 318 active";
    // The text is written raw with no trailing newline. Closing the writer must still make the
    // line run.
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    EXPECT_TRUE(WaitUntil([&] { return StreamOf(api, 318).status == STATUS_ACTIVE; }));
}

TEST_F(ControlFifoTest, OverlongLineIsDroppedAndTheNextOneRuns)
{
    // The 70000-character line goes past what the reader takes as one line and is dropped whole.
    // The line after it still runs.
    ASSERT_TRUE(wall.WriteControl("status 101 " + std::string(70000, '7') + "\nstatus 102 0x1"));
    EXPECT_TRUE(WaitUntil([&] { return StreamOf(api, 102).status == 0x1u; }));
    EXPECT_EQ(StreamOf(api, 101).status, STATUS_PRESENT | STATUS_ACTIVE);
}

TEST_F(ControlFifoTest, ResetCommandRebuildsTheWall)
{
    StreamRecord r = StreamOf(api, 101);
    r.brightness = 99;
    ASSERT_EQ(api.SetStream(101, &r), 1);
    ASSERT_TRUE(wall.WriteControl("reset"));
    // Reset restores the configured values, so brightness returns from 99 to 50.
    EXPECT_TRUE(WaitUntil([&] { return StreamOf(api, 101).brightness == 50; }));
}

TEST_F(ControlFifoTest, UnloadDoesNotWaitForAWriterThatKeepsTheFifoOpen)
{
    const int fd = open(wall.ControlPath().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto start = std::chrono::steady_clock::now();
    // Unload must not wait for this writer, which still holds the FIFO open.
    wall.Unload();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    close(fd);
}

}  // namespace
