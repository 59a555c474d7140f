// The tray icon as an operator uses it: a system tray runs on a display of the
// test's own, the operator right-clicks the program's icon in it, picks an
// overlay mode from the menu with the keys, and the wall gets that desktop once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/SimulatedWall.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The system tray: trayer, a strip of 64 x 32 pixels in the top left corner.
class SystemTray {
public:
    SystemTray()
    {
        const char* argv[] = {"trayer",  "--edge", "top",          "--align", "left",     "--widthtype", "pixel",
                              "--width", "64",     "--heighttype", "pixel",   "--height", "32",          nullptr};
        if (posix_spawnp(&m_pid, "trayer", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
    }
    ~SystemTray()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The icon embedded in the tray: the largest window inside the tray's panel.
bool FindTrayIcon(Box* icon)
{
    const std::string panel = Shell("xdotool search --name '^panel$' 2>/dev/null | head -n 1");
    if (panel.empty())
        return false;
    std::istringstream tree(Shell("xwininfo -tree -id " + panel.substr(0, panel.find('\n')) + " 2>/dev/null"));
    bool found = false;
    for (std::string line; std::getline(tree, line);) {
        // "     0x600007 (has no name): ()  24x24+20+4  +20+4": size, relative and absolute place.
        int w = 0, h = 0, rx = 0, ry = 0, ax = 0, ay = 0;
        const std::size_t geometry = line.find(")  ");
        if (line.find("0x") == std::string::npos || geometry == std::string::npos)
            continue;
        if (std::sscanf(line.c_str() + geometry + 3, "%dx%d+%d+%d +%d+%d", &w, &h, &rx, &ry, &ax, &ay) != 6)
            continue;
        if (w >= 8 && h >= 8 && w * h > icon->width * icon->height) {
            *icon = {ax, ay, w, h};
            found = true;
        }
    }
    return found;
}

// The tray starts once the display is the test's own.
class TrayIconRun : public OperatorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OperatorTest::SetUp());
        ASSERT_TRUE(tray.Started()) << "trayer did not start (scripts/deps installs it)";
    }

    SystemTray tray;
};

TEST_F(TrayIconRun, RightClickMenuSwitchesTheOverlayMode)
{
    ProgramOptions options;
    options.wallConfig = TestWallPath("default-like.ini");  // dynamic XY, triple overlay at 32 bits
    ASSERT_NO_FATAL_FAILURE(StartWith(options));
    Box icon;
    ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); }, 10s)) << "no icon in the tray; " << Report();
    const std::size_t before = CallsNamed(run.WallLog(), "SetDesktop").size();

    Xdotool("mousemove --sync " + std::to_string(icon.x + icon.width / 2) + " " +
            std::to_string(icon.y + icon.height / 2) + " click 3");
    // The menu pops up as a window of its own beside the tray.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title != kMainTitle && w.title != "Input" && w.height > 200)
                    return true;
            return false;
        },
        10s))
        << "no menu; " << Report();
    // From its last item, "Exit Panoply-Manager", up past the two triple and the
    // double 32-bit overlays to "Double Overlay (16-bit)".
    Xdotool("key --delay 80 End Up Up Up Up Return");

    ASSERT_TRUE(WaitFor([&] { return CallsNamed(run.WallLog(), "SetDesktop").size() > before; }, 10s))
        << "the wall got no desktop; " << Report();
    std::this_thread::sleep_for(300ms);
    const std::vector<LoggedCall> sets = CallsNamed(run.WallLog(), "SetDesktop");
    ASSERT_EQ(sets.size(), before + 1) << Report();
    // Triple at 32 bits (0x8a4) to double at 16 bits: the mode bits stay.
    EXPECT_EQ(sets.back().args.at("flags"), "0x854");
    // The cover is gone and the program still runs.
    EXPECT_TRUE(run.Running());
    for (const TopWindow& w : screen.WindowsOf(run.Pid()))
        EXPECT_NE(w.title, "Input") << DescribeWindows(screen.WindowsOf(run.Pid()));
    run.Kill();
}

// A layout test that ends while the operator has the tray menu open: the
// program waits until the menu is down, then ends cleanly.
TEST_F(TrayIconRun, TestEndingWhileTheMenuIsOpenEndsCleanlyOnceItCloses)
{
    const std::string layouts = run.DataDir() + "/Kestrova/Panoply-Manager/Layouts";
    std::filesystem::create_directories(layouts);
    std::ofstream(layouts + "/only.sav") << "0 40 40 320 240 0 0 0 0\n";
    ProgramOptions options;
    options.wallConfig = TestWallPath("default-like.ini");
    options.arguments = {"/test", "4", "/nbpass", "1"};
    std::string error;
    ASSERT_TRUE(run.Start(options, &error)) << error;
    Box icon;
    ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); }, 10s)) << "no icon in the tray; " << Report();
    Xdotool("mousemove --sync " + std::to_string(icon.x + icon.width / 2) + " " +
            std::to_string(icon.y + icon.height / 2) + " click 3");
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title != "Input 0" && w.height > 200)
                    return true;
            return false;
        },
        3s))
        << "no menu; " << Report();
    // The second tick (4 s after the load) ends the test: the wall goes down.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const LoggedCall& call : run.WallLog())
                if (call.name == "FreeVWAPI")
                    return true;
            return false;
        },
        15s))
        << Report();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(run.Running()) << "the program ended under its open menu; " << Report();
    Xdotool("key Escape");
    const ProgramEnd end = run.WaitForExit(10s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
}

}  // namespace
