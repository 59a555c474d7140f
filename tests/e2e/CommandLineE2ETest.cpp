// The program started from its command line, as an unattended run starts it:
// the layout tests run to their end by themselves and record (never carry out)
// their shutdowns and restarts; "/load" restores with the main window hidden
// and the frame-rate log fills.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "ProgramRun.h"
#include "X11Windows.h"
#include "tests/support/CallLogReader.h"
#include "tests/support/SimulatedWall.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.Ok()) << "no X display: run under xvfb-run"; }

    std::string DataFolder() const { return run.DataDir() + "/Kestrova/Panoply-Manager"; }
    std::string Layouts() const { return DataFolder() + "/Layouts"; }

    // A header-less layout of one 320 x 240 window on the input.
    void WriteLayout(const std::string& name, int input)
    {
        fs::create_directories(Layouts());
        std::ofstream(Layouts() + "/" + name + ".sav") << input << " 40 40 320 240 0 0 0 0\n";
    }

    void Start(const std::vector<std::string>& arguments)
    {
        ProgramOptions options;
        options.wallConfig = TestWallPath("default-like.ini");  // triple overlay at 32 bits: no warning box
        options.arguments = arguments;
        std::string error;
        ASSERT_TRUE(run.Start(options, &error)) << error;
    }

    std::vector<std::string> AttachedIds() const
    {
        std::vector<std::string> ids;
        for (const LoggedCall& call : run.WallLog())
            if (call.name == "AttachStream")
                ids.push_back(call.args.at("id"));
        return ids;
    }

    std::string Report() { return run.WaitForExit(0ms).Describe() + "\nstderr:\n" + run.Stderr(); }

    ProgramRun run;
    X11Windows screen;
};

TEST_F(CommandLineRun, TestWithTwoPassesLoadsEachLayoutTwiceInNameOrderAndEnds)
{
    WriteLayout("b-second", 1);
    WriteLayout("c-third", 2);
    WriteLayout("a-first", 0);
    Start({"/test", "1", "/nbpass", "2"});
    const ProgramEnd end = run.WaitForExit(40s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    const std::vector<std::string> ids = AttachedIds();
    // Inputs 0, 1 and 2 of that wall have the stream ids 101, 102 and 205.
    EXPECT_EQ(ids, (std::vector<std::string>{"101", "102", "205", "101", "102", "205"})) << Report();
    EXPECT_EQ(run.ProgramErrors(), "");
}

TEST_F(CommandLineRun, RestartTestAfterNoLoadsRequestsOneRestart)
{
    WriteLayout("only", 0);
    Start({"/testrestart", "0"});
    const ProgramEnd end = run.WaitForExit(20s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_EQ(AttachedIds().size(), 1u);
    // The recorder runs apart from the program; give it a moment.
    for (int i = 0; i < 100 && ReadTextFile(run.ShutdownRecordPath()).empty(); ++i)
        std::this_thread::sleep_for(50ms);
    const std::string requests = ReadTextFile(run.ShutdownRecordPath());
    EXPECT_EQ(Count(requests, "\n"), 1u) << requests;
    EXPECT_EQ(Count(requests, " restart"), 1u) << requests;
    const std::string log = ReadTextFile(DataFolder() + "/log.txt");
    EXPECT_EQ(Count(log, " - System Restart...\r\n"), 1u) << log;
    EXPECT_EQ(Count(log, "\n"), 1u) << log;
}

TEST_F(CommandLineRun, MixedTestRecordsOneShutdownOrRestart)
{
    WriteLayout("one", 0);
    WriteLayout("two", 1);
    Start({"/testmixed", "2"});
    const ProgramEnd end = run.WaitForExit(20s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_EQ(AttachedIds().size(), 3u);
    for (int i = 0; i < 100 && ReadTextFile(run.ShutdownRecordPath()).empty(); ++i)
        std::this_thread::sleep_for(50ms);
    const std::string requests = ReadTextFile(run.ShutdownRecordPath());
    EXPECT_EQ(Count(requests, "\n"), 1u) << requests;
    EXPECT_EQ(Count(requests, " shutdown") + Count(requests, " restart"), 1u) << requests;
    const std::string log = ReadTextFile(DataFolder() + "/log.txt");
    // The line matches the request.
    EXPECT_EQ(Count(log, " - System Shutdown...\r\n"), Count(requests, " shutdown")) << log;
    EXPECT_EQ(Count(log, " - System Restart...\r\n"), Count(requests, " restart")) << log;
}

TEST_F(CommandLineRun, TestWithAnEmptyLayoutsFolderEndsAtTheFirstTick)
{
    fs::create_directories(Layouts());
    Start({"/test"});
    const ProgramEnd end = run.WaitForExit(15s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    EXPECT_TRUE(AttachedIds().empty());
    EXPECT_EQ(ReadTextFile(run.ShutdownRecordPath()), "");
}

TEST_F(CommandLineRun, LoadRestoresWithTheMainWindowHiddenAndTheRatesGoToTheLog)
{
    WriteLayout("Lobby", 0);
    const std::string log = run.WorkDir() + "/rates.txt";
    Start({"/load", "Lobby", "/logframerate", "rates.txt", "2"});
    // A batch comes once more than two seconds have passed.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (Count(ReadTextFile(log), " Stream 0 : R=") == 0 && run.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    bool streamWindow = false;
    for (const TopWindow& w : screen.WindowsOf(run.Pid())) {
        EXPECT_NE(w.title, kMainTitle) << "the main window is shown";
        streamWindow = streamWindow || (w.title == "Input 0" && w.width == 320 && w.height == 240);
    }
    EXPECT_TRUE(streamWindow) << DescribeWindows(screen.WindowsOf(run.Pid()));
    run.Kill();

    const std::string text = ReadTextFile(log);
    EXPECT_EQ(Count(text, " Loading layout " + Layouts() + "/Lobby.sav\r\n"), 1u) << text;
    EXPECT_GE(Count(text, " Stream 0 : R="), 1u) << text;
    // Every line ends in CR LF.
    EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n")) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

class LayoutTestBanner : public OperatorTestUnderManagers {};

// Each test tick shows the layout's file name before its load, which holds the
// GUI thread (the wall's first call of the restore is held here long enough
// to look at the screen on a busy machine): on the screen meanwhile, the
// banner is red with the name in white.
TEST_P(LayoutTestBanner, StandsPaintedWithTheFileNameWhileTheLoadRuns)
{
    if (WindowManager()) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    const std::string layouts = run.DataDir() + "/Kestrova/Panoply-Manager/Layouts";
    fs::create_directories(layouts);
    // Away from the banner's corner.
    std::ofstream(layouts + "/a-first.sav") << "0 1000 600 320 240 0 0 0 0\n";
    std::ofstream(layouts + "/b-second.sav") << "1 1400 600 320 240 0 0 0 0\n";
    ProgramOptions options;
    options.wallConfig = TestWallPath("default-like.ini");
    options.arguments = {"/test", "3"};
    std::string error;
    ASSERT_TRUE(run.Start(options, &error)) << error;
    // The first tick's load, at once; the second comes three seconds after it.
    ASSERT_TRUE(WaitFor([&] { return !CallsNamed(run.WallLog(), "AttachStream").empty(); }, 20s)) << Report();
    ASSERT_TRUE(run.SendWallCommand("delay ClearOutputBoardFrameBuffers 15000"));
    const std::size_t clears = CallsNamed(run.WallLog(), "ClearOutputBoardFrameBuffers").size();

    TopWindow banner;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title == "Input" && w.width == 400 && w.height == 75) {
                    banner = w;
                    return true;
                }
            return false;
        },
        15s))
        << "no banner; " << Report();
    std::string why;
    auto painted = [&] {
        TempDir folder;
        Shell("import -window root -depth 8 ppm:" + folder.File("root.ppm") + " 2>/dev/null");
        const Picture shot = ReadPpm(folder.File("root.ppm"));
        if (!shot.Ok())
            return false;
        int red = 0, white = 0, other = 0;
        for (int y = banner.y; y < banner.y + banner.height; ++y)
            for (int x = banner.x; x < banner.x + banner.width; ++x) {
                const PatternColour c = shot.At(x, y);
                if (c.r == 255 && c.g == 0 && c.b == 0)
                    ++red;
                else if (c.r > 240 && c.g > 240 && c.b > 240)
                    ++white;
                else if (c.r < 200)  // neither red, white nor the blend of the two at the letters' edges
                    ++other;
            }
        why = "red " + std::to_string(red) + ", white " + std::to_string(white) + ", other " + std::to_string(other);
        return red > 400 * 75 / 2 && white > 200 && other == 0;
    };
    const bool shown = WaitFor(painted, 3s);
    ASSERT_EQ(CallsNamed(run.WallLog(), "ClearOutputBoardFrameBuffers").size(), clears)
        << "the load ended too soon to look";
    EXPECT_TRUE(shown) << why << " at " << banner.x << "," << banner.y;
    run.SendWallCommand("delay ClearOutputBoardFrameBuffers 0");
    run.Kill();
}

INSTANTIATE_UNDER_MANAGERS(LayoutTestBanner);

}  // namespace
