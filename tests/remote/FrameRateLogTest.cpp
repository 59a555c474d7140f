// The rules of the frame-rate log's batches and of the layout test's walk
// through the saved layouts, on a clock and a folder of the test's choosing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "remote/FrameRateLog.h"
#include "remote/LayoutTestMode.h"

namespace {

wxDateTime At(int hour, int minute, int second, int millisecond = 0)
{
    return wxDateTime(16, wxDateTime::Dec, 2026, hour, minute, second, millisecond);
}

TEST(FrameRateLogTest, BatchIsDueWhenMoreThanTheIntervalHasPassedEitherWay)
{
    struct Case {
        const char* what;
        wxDateTime now;
        wxDateTime last;
        std::int64_t intervalMs;
        bool due;
    } cases[] = {
        {"no interval, same second", At(10, 0, 0), At(10, 0, 0), 0, false},
        {"no interval, next second", At(10, 0, 1), At(10, 0, 0), 0, true},
        {"5 s, 5 s later: not more", At(10, 0, 5), At(10, 0, 0), 5000, false},
        {"5 s, 6 s later", At(10, 0, 6), At(10, 0, 0), 5000, true},
        {"clock an hour back", At(9, 0, 0), At(10, 0, 0), 5000, true},
        {"clock 3 s back, 5 s interval", At(9, 59, 57), At(10, 0, 0), 5000, false},
        {"negative interval counts by its size", At(10, 0, 4), At(10, 0, 0), -5000, false},
        // The window's construction time keeps its milliseconds.
        {"first batch after construction", At(10, 0, 1), At(10, 0, 0, 700), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogBatchDue(c.now, c.last, c.intervalMs), c.due);
    }
}

// The timer ticks once a second: with an interval of N seconds a batch comes
// about every N + 1 seconds, and every second without one.
TEST(FrameRateLogTest, BatchesFollowTheOneSecondTicks)
{
    for (const std::int64_t interval : {0, 2000, 5000}) {
        SCOPED_TRACE(interval);
        wxDateTime last = At(10, 0, 0);
        std::vector<int> batches;
        for (int tick = 1; tick <= 13; ++tick) {
            const wxDateTime now = WholeSecond(At(10, 0, tick, 300));
            if (LogBatchDue(now, last, interval)) {
                last = now;
                batches.push_back(tick);
            }
        }
        std::vector<int> expected;
        for (int tick = 1; tick <= 13; ++tick)
            if (tick % (interval / 1000 + 1) == 0)
                expected.push_back(tick);
        EXPECT_EQ(batches, expected);
    }
}

TEST(FrameRateLogTest, LinesAreNumberedByListPositionAndEndInCrLf)
{
    const std::vector<LoggedWindow> windows = {{true, 30, 60}, {false, 0, 0}, {true, 25, 50}};
    EXPECT_EQ(FormatLogBatch("Wed Dec 16 10:00:00 2026", windows),
              "Wed Dec 16 10:00:00 2026 Stream 0 : R=30, C=60\r\n"
              "Wed Dec 16 10:00:00 2026 Stream 2 : R=25, C=50\r\n");
    EXPECT_EQ(FormatLogBatch("t", {}), "");
    EXPECT_EQ(FormatLogBatch("t", {{false, 1, 1}}), "");
}

TEST(FrameRateLogTest, TimeIsTheLocalesDateAndTimeToTheSecond)
{
    const std::string text = FormatLogTime(At(10, 4, 5, 900));
    EXPECT_NE(text.find("10:04:05"), std::string::npos) << text;
    EXPECT_NE(text.find("2026"), std::string::npos) << text;
}

TEST(LayoutTestWalkTest, LayoutsComeInNameOrderPassAfterPass)
{
    const std::vector<std::string> files = {"A.sav", "B.sav", "C.sav"};
    std::uint32_t passes = 0;
    std::vector<std::string> loaded;
    std::string last = NextTestLayout(files, true, "", 2, passes);
    while (!last.empty()) {
        loaded.push_back(last);
        last = NextTestLayout(files, false, last, 2, passes);
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"A.sav", "B.sav", "C.sav", "A.sav", "B.sav", "C.sav"}));
    EXPECT_EQ(passes, 2u);
}

TEST(LayoutTestWalkTest, EdgesOfTheWalk)
{
    std::uint32_t passes = 0;
    EXPECT_EQ(NextTestLayout({}, true, "", 0, passes), "");
    // Endless: after the last file the first comes again, pass after pass.
    EXPECT_EQ(NextTestLayout({"A.sav", "B.sav"}, false, "B.sav", 0, passes), "A.sav");
    EXPECT_EQ(NextTestLayout({"A.sav", "B.sav"}, false, "B.sav", 0, passes), "A.sav");
    EXPECT_EQ(passes, 2u);
    // The file loaded last was removed: the walk goes on after its place.
    EXPECT_EQ(NextTestLayout({"A.sav", "C.sav"}, false, "B.sav", 0, passes), "C.sav");
    // A file added behind the current place is met in this pass.
    EXPECT_EQ(NextTestLayout({"A.sav", "B.sav", "Ba.sav"}, false, "B.sav", 0, passes), "Ba.sav");
    // Every file gone during the run: the pass ends and so does the test.
    passes = 0;
    EXPECT_EQ(NextTestLayout({}, false, "B.sav", 0, passes), "");
    EXPECT_EQ(passes, 1u);
    // Byte order: capitals before small letters.
    passes = 0;
    EXPECT_EQ(NextTestLayout({"Zed.sav", "apple.sav"}, false, "Zed.sav", 1, passes), "apple.sav");
}

TEST(LayoutTestWalkTest, ShutdownLogLines)
{
    EXPECT_EQ(ShutdownLogLine("Wed Dec 16 10:00:00 2026", true), "Wed Dec 16 10:00:00 2026 - System Shutdown...\r\n");
    EXPECT_EQ(ShutdownLogLine("T", false), "T - System Restart...\r\n");
}

}  // namespace
