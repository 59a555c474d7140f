// The tray icon as an operator uses it: a system tray runs on a display of the
// test's own, the operator right-clicks the program's icon in it, picks an
// overlay mode from the menu with the keys, and the wall gets that desktop once;
// a double-click on the icon shows or hides the main window and a single click
// does nothing; the grey cover stands over the whole desktop while the wall
// changes it; the menu's exit ends the program without a complaint.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/SimulatedWall.h"
#include "tests/support/TempDir.h"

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

    ClickAt(icon.x + icon.width / 2, icon.y + icon.height / 2, "click 3");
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
    ClickAt(icon.x + icon.width / 2, icon.y + icon.height / 2, "click 3");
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

// The program's main window is mapped, as the X server has it.
bool MainWindowMapped(X11Windows& screen, pid_t pid)
{
    for (const TopWindow& w : screen.WindowsOf(pid, true))
        if (w.title == kMainTitle)
            return w.viewable;
    return false;
}

// The condition holds at every look for the whole time.
bool HoldsFor(const std::function<bool()>& condition, std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        if (!condition())
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// GTK's double-click time is 400 ms unless a settings daemon says otherwise
// (none runs on the test's display): presses 100 ms apart make a double-click,
// and a second and a half lets any late reaction to a single press show.
constexpr auto kLongerThanDoubleClick = 1500ms;

struct TrayCase {
    bool windowManager;
    bool cycleMode;  // "/cycle": the main window starts hidden
};

class TrayIconSession : public OperatorTest, public ::testing::WithParamInterface<TrayCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OperatorTest::SetUp());
        if (GetParam().windowManager) {
            ASSERT_TRUE(display.StartWindowManager()) << display.Error();
        }
        tray = std::make_unique<SystemTray>();
        ASSERT_TRUE(tray->Started()) << "trayer did not start (scripts/deps installs it)";
        ProgramOptions options;
        options.wallConfig = TestWallPath("default-like.ini");
        if (GetParam().cycleMode) {
            // One section without windows: the first run only asks for the placement.
            std::filesystem::create_directories(run.ProgramFolder() + "/Cycling");
            std::ofstream(run.ProgramFolder() + "/Cycling/Tests.ini", std::ios::binary)
                << "[General]\r\nSectionCount=1\r\nCycleTime=600\r\nDelay=0\r\n[Test1]\r\n";
            options.fromProgramFolder = true;
            options.arguments = {"/cycle"};
            std::string error;
            ASSERT_TRUE(run.Start(options, &error)) << error;
            TopWindow box;
            ASSERT_TRUE(WaitForWindow("Panoply-Manager ** Place Windows **", 20s, &box)) << Report();
            Xdotool("windowfocus --sync " + std::to_string(box.id));
            Keys("Return");
            ASSERT_TRUE(WaitFor([&] { return ShownWindows("Panoply-Manager ** Place Windows **").empty(); }, 5s))
                << Report();
            ASSERT_FALSE(MainWindowMapped(screen, run.Pid())) << "the cycle mode shows the main window; " << Report();
            for (const TopWindow& w : screen.WindowsOf(run.Pid(), true))
                if (w.title == kMainTitle)
                    main = w;
        } else {
            ASSERT_NO_FATAL_FAILURE(StartWith(options));
            ASSERT_TRUE(WaitFor([&] { return screen.Opacity(main.id) == 0xFFFFFFFFu; }, 10s))
                << "the main window does not fade in; " << Report();
        }
        ASSERT_NE(main.id, 0u) << Report();
        ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); }, 10s)) << "no icon in the tray; " << Report();
    }

    void ClickIcon(int button, int presses)
    {
        ASSERT_TRUE(ClickAt(icon.x + icon.width / 2, icon.y + icon.height / 2,
                            "click --repeat " + std::to_string(presses) + " --delay 100 " + std::to_string(button)));
    }

    bool Mapped() { return MainWindowMapped(screen, run.Pid()); }

    std::unique_ptr<SystemTray> tray;
    Box icon;
};

TEST_P(TrayIconSession, ADoubleClickTogglesTheMainWindowOnceAndASingleClickDoesNothing)
{
    const bool startedShown = !GetParam().cycleMode;
    ASSERT_EQ(Mapped(), startedShown) << Report();

    ClickIcon(1, 1);
    EXPECT_TRUE(HoldsFor([&] { return Mapped() == startedShown; }, kLongerThanDoubleClick))
        << "a single click toggled the main window; " << Report();

    // Toggled once, and it stays so: not shown and hidden again by the second press.
    for (const bool shown : {!startedShown, startedShown}) {
        SCOPED_TRACE(shown ? "double-click to show" : "double-click to hide");
        ClickIcon(1, 2);
        ASSERT_TRUE(WaitFor([&] { return Mapped() == shown; }, 5s)) << Report();
        EXPECT_TRUE(HoldsFor([&] { return Mapped() == shown; }, kLongerThanDoubleClick))
            << "the double-click toggled the main window more than once; " << Report();
        // Shown by the icon it is opaque, never faded in.
        if (shown) {
            EXPECT_EQ(screen.Opacity(main.id), 0xFFFFFFFFu);
        }
    }
    EXPECT_TRUE(run.Running()) << Report();
}

TEST_P(TrayIconSession, TheMenusExitEndsTheProgramWithoutToolkitComplaints)
{
    ClickIcon(3, 1);
    TopWindow menu;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title != kMainTitle && w.height > 200) {
                    menu = w;
                    return true;
                }
            return false;
        },
        10s))
        << "no menu; " << Report();
    // The last item, "Exit Panoply-Manager".
    Xdotool("key --delay 80 End Return");
    const ProgramEnd end = run.WaitForExit(20s);
    ASSERT_TRUE(end.ended) << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    // Nothing of the menu or the icon is used after it has gone.
    std::istringstream errors(run.ProgramErrors());
    for (std::string line; std::getline(errors, line);) {
        EXPECT_EQ(line.find("CRITICAL"), std::string::npos) << line;
        EXPECT_EQ(line.find("g_object_unref"), std::string::npos) << line;
    }
    const std::vector<LoggedCall> calls = run.WallLog();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "FreeVWAPI");
}

INSTANTIATE_TEST_SUITE_P(, TrayIconSession,
                         ::testing::Values(TrayCase{false, false}, TrayCase{true, false}, TrayCase{false, true},
                                           TrayCase{true, true}),
                         [](const ::testing::TestParamInfo<TrayCase>& info) {
                             return std::string(info.param.cycleMode ? "CycleMode" : "NormalStart") +
                                    (info.param.windowManager ? "WithWindowManager" : "WithoutWindowManager");
                         });

// The start-up warning about the rendering mode tells the operator to pick
// "Triple Overlay (32-bit)" from the icon's menu. Done while the box is still
// up, the wall gets that desktop at once; "Exit Panoply-Manager", picked with
// the box still up, takes the box away and ends the program as it does without one.
class TrayMenuUnderMessageBoxTest : public OperatorTestUnderManagers {};

TEST_P(TrayMenuUnderMessageBoxTest, PicksWorkWhileTheRenderingModeWarningIsUp)
{
    if (WindowManager()) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    SystemTray tray;
    ASSERT_TRUE(tray.Started()) << "trayer did not start (scripts/deps installs it)";
    ProgramOptions options;
    options.wallConfig = TestWallPath("double-overlay.ini");
    std::string error;
    ASSERT_TRUE(run.Start(options, &error)) << error;
    // The box's caption is the label of ID_STRING_ERROR.
    const std::string boxTitle = "Panoply-Manager";
    TopWindow box;
    ASSERT_TRUE(WaitForWindow(boxTitle, 20s, &box)) << "no warning; " << Report();
    Box icon;
    ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); }, 10s)) << "no icon in the tray; " << Report();

    auto pick = [&](const std::string& keys) {
        ASSERT_TRUE(ClickAt(icon.x + icon.width / 2, icon.y + icon.height / 2, "click 3"));
        ASSERT_TRUE(WaitFor(
            [&] {
                for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                    if (w.title != boxTitle && w.title != "Kestrova" && w.height > 200)
                        return true;
                return false;
            },
            10s))
            << "no menu; " << Report();
        Xdotool("key --delay 80 " + keys);
    };

    const std::size_t before = CallsNamed(run.WallLog(), "SetDesktop").size();
    // From "Exit Panoply-Manager" one up.
    ASSERT_NO_FATAL_FAILURE(pick("End Up Return"));
    ASSERT_TRUE(WaitFor([&] { return CallsNamed(run.WallLog(), "SetDesktop").size() > before; }, 10s))
        << "the wall got no desktop while the box is up; " << Report();
    const std::vector<LoggedCall> sets = CallsNamed(run.WallLog(), "SetDesktop");
    ASSERT_EQ(sets.size(), before + 1) << Report();
    // Double at 16 bits (0x854) to triple at 32 bits: the mode bits stay.
    EXPECT_EQ(sets.back().args.at("flags"), "0x8a4");
    EXPECT_FALSE(ShownWindows(boxTitle).empty()) << "the box went with the pick";

    ASSERT_NO_FATAL_FAILURE(pick("End Return"));
    const ProgramEnd end = run.WaitForExit(20s);
    ASSERT_TRUE(end.ended) << "the program runs on under the box; " << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
    const std::vector<LoggedCall> calls = run.WallLog();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().name, "FreeVWAPI");
    EXPECT_EQ(CallsNamed(calls, "SetDesktop").size(), before + 1);
    std::istringstream errors(run.ProgramErrors());
    for (std::string line; std::getline(errors, line);)
        EXPECT_EQ(line.find("CRITICAL"), std::string::npos) << line;
}

INSTANTIATE_UNDER_MANAGERS(TrayMenuUnderMessageBoxTest);

Picture ScreenShot()
{
    TempDir folder;
    const std::string file = folder.File("root.ppm");
    Shell("import -window root -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

class CoverWindowTest : public OperatorTestUnderManagers {};

// While the wall changes its desktop (held here long enough to look at the
// screen on a busy machine), the grey cover stands over exactly the desktop,
// painted at its opacity; it goes at once after.
TEST_P(CoverWindowTest, GreyCoverStandsOverTheWholeDesktopWhileTheWallChangesIt)
{
    const bool withWindowManager = GetParam();
    if (withWindowManager) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    // Compositing blends the cover over what lies beneath; without it the grey is plain.
    const bool compositing = withWindowManager && display.Manager() == WindowManagerKind::Xfwm4;
    SystemTray tray;
    ASSERT_TRUE(tray.Started());
    ProgramOptions options;
    options.wallConfig = TestWallPath("smaller-desktop.ini");  // 3200 x 1800 on the 3840 x 2160 screen
    ASSERT_NO_FATAL_FAILURE(StartWith(options));
    ASSERT_TRUE(WaitFor([&] { return screen.Opacity(main.id) == 0xFFFFFFFFu; }, 10s)) << Report();
    Box icon;
    ASSERT_TRUE(WaitFor([&] { return FindTrayIcon(&icon); }, 10s)) << "no icon in the tray; " << Report();

    const Picture before = ScreenShot();
    ASSERT_TRUE(before.Ok());
    ASSERT_TRUE(run.SendWallCommand("delay SetDesktop 15000"));
    const std::size_t sets = CallsNamed(run.WallLog(), "SetDesktop").size();
    ClickAt(icon.x + icon.width / 2, icon.y + icon.height / 2, "click 3");
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title != kMainTitle && w.height > 200)
                    return true;
            return false;
        },
        10s))
        << "no menu; " << Report();
    Xdotool("key --delay 80 End Up Up Up Up Return");  // "Double Overlay (16-bit)"

    auto coverShown = [&](TopWindow* cover) {
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            if (w.title == "Input" && w.width > 1000) {
                *cover = w;
                return true;
            }
        return false;
    };
    TopWindow cover;
    ASSERT_TRUE(WaitFor([&] { return coverShown(&cover); }, 5s)) << "no cover; " << Report();
    const Geometry geometry = XwininfoGeometry(cover.id);
    EXPECT_EQ(geometry.Text(), "3200x1800+0+0");

    // Where the screen shows the grey: plain, or blended over the picture
    // beneath; away from the tray (top left) and the main window (centre).
    const double alpha = 180.0 / 255.0;
    const int points[][2] = {{70, 40}, {3199, 0}, {0, 1799}, {3199, 1799}, {1600, 150}, {300, 900}, {2900, 900}};
    auto coveredGrey = [&](const Picture& shown, std::string* why) {
        if (!shown.Ok())
            return false;
        for (const auto& p : points) {
            const PatternColour under = before.At(p[0], p[1]);
            const PatternColour got = shown.At(p[0], p[1]);
            const std::uint8_t beneath[3] = {under.r, under.g, under.b};
            const std::uint8_t channels[3] = {got.r, got.g, got.b};
            for (int c = 0; c < 3; ++c) {
                const double want = compositing ? 88 * alpha + beneath[c] * (1 - alpha) : 88;
                if (std::abs(channels[c] - want) > (compositing ? 3 : 0)) {
                    *why = "at " + std::to_string(p[0]) + "," + std::to_string(p[1]) + " channel " + std::to_string(c) +
                           " is " + std::to_string(channels[c]) + ", want " + std::to_string(want) + " (beneath " +
                           std::to_string(beneath[c]) + ")";
                    return false;
                }
            }
        }
        return true;
    };
    // Painted and flushed before the wall was called: on the screen while the wall still works.
    std::string why;
    const bool covered = WaitFor([&] { return coveredGrey(ScreenShot(), &why); }, 3s);
    ASSERT_EQ(CallsNamed(run.WallLog(), "SetDesktop").size(), sets) << "the wall's change ended too soon to look";
    EXPECT_TRUE(covered) << why;
    EXPECT_NEAR(screen.Opacity(cover.id), 180.0 / 255.0 * 0xFFFFFFFFu, 0x01000000u);

    ASSERT_TRUE(WaitFor([&] { return CallsNamed(run.WallLog(), "SetDesktop").size() > sets; }, 30s)) << Report();
    EXPECT_TRUE(WaitFor([&] { return !coverShown(&cover); }, 2s)) << "the cover stays; " << Report();
    run.SendWallCommand("delay SetDesktop 0");
    run.Kill();
}

INSTANTIATE_UNDER_MANAGERS(CoverWindowTest);

}  // namespace
