// The wall windows beside the stay-on-top main window, with and without a
// window manager: the splash and the stream, preview and identify windows
// come out exactly the size the program gives them, they are ordinary windows without a task-bar
// entry, and one that lies over the main window stays below it, also after a
// click on it, so that the operator's clicks on the main window reach it.
// Real clicks and keys through the X server; the stacking order as the X
// server has it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The default wall: 2 x 2 outputs of 1920 x 1080.
const Geometry kOutputs[] = {
    {0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {1920, 1080, 1920, 1080}};

// Asks the program's remote control for a stream window of the input at that
// place and size; true when it answered that the window is open.
bool OpenByRemote(int port, int input, const Geometry& place)
{
    const std::int32_t request[] = {9, input, place.x, place.y, place.width, place.height, 0, 0, 0, 0, -1};
    std::vector<unsigned char> bytes;
    for (std::int32_t value : request)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> shift));
    const int fd = ConnectLoopback(port, 15);
    if (fd < 0)
        return false;
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    unsigned char reply[4] = {};
    std::size_t got = 0;
    for (ssize_t n; got < sizeof reply && (n = recv(fd, reply + got, sizeof reply - got, 0)) > 0;)
        got += static_cast<std::size_t>(n);
    close(fd);
    return got == sizeof reply && reply[0] == 1 && reply[1] == 0 && reply[2] == 0 && reply[3] == 0;
}

// What xprop shows of one property of the window.
std::string Property(unsigned long window, const std::string& name)
{
    return Shell("xprop -id " + std::to_string(window) + " " + name);
}

class WallWindowsTest : public OperatorTest {
protected:
    void StartProgramOnFreshDisplay(bool windowManager)
    {
        m_windowManager = windowManager;
        ASSERT_NO_FATAL_FAILURE(StartProgram(windowManager));
    }

    // Gives the main window the keyboard back (a new window may have taken
    // it): the window manager activates it; without one the server is told.
    void FocusMainWindow()
    {
        const std::string id = std::to_string(main.id);
        Xdotool((m_windowManager ? "windowactivate --sync " : "windowfocus --sync ") + id);
        ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == id + "\n"; }, 5s))
            << "the main window did not get the focus";
    }

    std::vector<TopWindow> WindowsTitled(const std::string& prefix)
    {
        std::vector<TopWindow> found;
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            if (w.title.rfind(prefix, 0) == 0)
                found.push_back(w);
        return found;
    }

    // From the create panel's "Create windows" button clicked: the normal
    // form's place and size typed, the focus moved on to a button after
    // "Add window" (0 is "Add window" itself) and that button pressed.
    void FillFormAndPress(const Geometry& place, int buttonsAfterAdd)
    {
        Xdotool("windowfocus --sync " + std::to_string(main.id));
        Keys("Tab", 6);
        for (int value : {place.x, place.y, place.width, place.height}) {
            Type(value);
            Keys("Tab");
        }
        Keys("Tab", 4 + buttonsAfterAdd);
        Keys("Return");
    }

    // Where each of the windows stands in the server's stacking order against
    // the main window: the titles of those above it.
    std::string AboveTheMainWindow(const std::string& prefix)
    {
        std::string above;
        bool mainSeen = false;
        for (const TopWindow& w : screen.WindowsOf(run.Pid())) {
            if (w.id == main.id)
                mainSeen = true;
            else if (mainSeen && w.title.rfind(prefix, 0) == 0)
                above += "\"" + w.title + "\" ";
        }
        return mainSeen ? above : "no main window";
    }

    // The main window stays on top of every window of the title.
    void ExpectMainWindowOnTop(const std::string& prefix, const std::string& when)
    {
        std::string above;
        // The server's order settles once the window manager has stacked the new window.
        const bool onTop = WaitFor(
            [&] {
                above = AboveTheMainWindow(prefix);
                return above.empty();
            },
            3s);
        EXPECT_TRUE(onTop) << when << ": above the main window: " << above << "\n"
                           << DescribeWindows(screen.WindowsOf(run.Pid()));
    }

    // A window covering the main window with a margin all round.
    Geometry OverTheMainWindow()
    {
        const Geometry client = XwininfoGeometry(main.id);
        return Geometry{client.x - 120, client.y - 120, client.width + 240, client.height + 240};
    }

    // A click on the window where it does not cover the main window; the
    // operator lets go at once.
    void ClickBesideTheMainWindow(const Geometry& cover)
    {
        ASSERT_TRUE(ClickAt(cover.x + 40, cover.y + 40));
        std::this_thread::sleep_for(300ms);
    }

    // Clicks "Back" and waits for the main menu.
    void ClickBackToTheMainMenu()
    {
        ASSERT_NO_FATAL_FAILURE(ClickBackButton());
        const Picture createButton = [&] {
            TempDir folder;
            Shell("convert '" + run.WorkDir() + "/create.png' -depth 8 ppm:" + folder.File("create.ppm"));
            return ReadPpm(folder.File("create.ppm"));
        }();
        int x = 0, y = 0;
        EXPECT_TRUE(WaitFor([&] { return Find(Capture(main.id), createButton, &x, &y); }, 5s))
            << "the click on Back did not reach the main window; " << Report();
    }

private:
    bool m_windowManager = false;
};

// Parameter: with a window manager.
class WallWindowSizeTest : public WallWindowsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WallWindowSizeTest, TheSplashAndTheWallWindowsAreExactlyTheSizeGiven)
{
    ASSERT_NO_FATAL_FAILURE(StartProgramOnFreshDisplay(GetParam()));
    // The splash has neither caption nor border under any window manager: it
    // is 400 x 300 inside and out, centred, every time it was seen.
    bool splashSeen = false;
    for (const TopWindow& w : seenAtStart) {
        if (w.title != "Kestrova")
            continue;
        splashSeen = true;
        EXPECT_TRUE(w.width == 400 && w.height == 300 && w.outerWidth == 400 && w.outerHeight == 300)
            << "the splash: " << DescribeWindows({w});
        EXPECT_NEAR(w.outerX, (screen.ScreenWidth() - 400) / 2, 1) << DescribeWindows({w});
        EXPECT_NEAR(w.outerY, (screen.ScreenHeight() - 300) / 2, 1) << DescribeWindows({w});
    }
    EXPECT_TRUE(splashSeen) << "no splash was seen; windows seen:\n" << DescribeWindows(seenAtStart);

    // Through the create panel, then through the remote control.
    const Geometry typed = {100, 200, 400, 300};
    TopWindow added;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, typed.x, typed.y, typed.width, typed.height, &added));
    const struct {
        int input;
        Geometry place;
    } remote[] = {{2, {2400, 150, 640, 360}}, {0, {2400, 700, 400, 300}}, {3, {150, 1300, 640, 360}}};
    for (const auto& window : remote)
        ASSERT_TRUE(OpenByRemote(run.ServerPort(), window.input, window.place)) << Report();

    std::vector<std::pair<std::string, Geometry>> expected = {{"Input 1", typed}};
    for (const auto& window : remote)
        expected.emplace_back("Input " + std::to_string(window.input), window.place);
    for (const auto& window : expected) {
        Geometry got;
        EXPECT_TRUE(WaitFor(
            [&] {
                const std::vector<TopWindow> shown = ShownWindows(window.first);
                got = shown.empty() ? Geometry() : XwininfoGeometry(shown.front().id);
                return got == window.second;
            },
            5s))
            << window.first << " is " << got.Text() << ", given " << window.second.Text();
    }

    // "Add preview" twice, with the same form: each preview, its frame
    // included, stands where the form says, the first as the second (the
    // toolkit guesses the first one's frame from the main window's).
    const std::string previewTitle = "Preview on Input 1";
    for (std::size_t count = 1; count <= 2; ++count) {
        ASSERT_NO_FATAL_FAILURE(FocusMainWindow());
        if (count == 1)
            Keys("Tab");  // from "Add window" to "Add preview"
        Keys("Return");
        ASSERT_TRUE(WaitFor([&] { return ShownWindows(previewTitle).size() == count; }, 10s)) << Report();
    }
    for (const TopWindow& preview : ShownWindows(previewTitle)) {
        Geometry outer;
        // Stable for a while: a frame that came late has been reported and answered.
        EXPECT_TRUE(WaitFor(
            [&] {
                outer = OuterGeometry(preview);
                std::this_thread::sleep_for(300ms);
                return outer == typed && OuterGeometry(preview) == typed;
            },
            5s))
            << "a preview is " << outer.Text() << " with its frame, given " << typed.Text() << "\n"
            << DescribeWindows(ShownWindows(previewTitle));
    }

    // "Identify GPU outputs", past the buttons after "Add preview": one window over each output.
    ASSERT_NO_FATAL_FAILURE(FocusMainWindow());
    Keys("Tab", 7);
    Keys("Return");
    ASSERT_TRUE(WaitFor([&] { return WindowsTitled(" GPU ").size() == 4; }, 10s)) << Report();
    for (int i = 0; i < 4; ++i) {
        const std::vector<TopWindow> shown = ShownWindows(" GPU " + std::to_string(i) + " ");
        ASSERT_EQ(shown.size(), 1u) << i;
        Geometry got;
        EXPECT_TRUE(WaitFor(
            [&] {
                got = XwininfoGeometry(shown.front().id);
                return got == kOutputs[i];
            },
            5s))
            << "GPU " << i << " is " << got.Text() << ", its output " << kOutputs[i].Text();
    }
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(WallWindowSizeTest);

// The wall windows that can lie over the main window.
enum class Kind { Stream, Preview, Identify };

// Parameters: the kind, and with a window manager.
class MainWindowOnTopTest : public WallWindowsTest, public ::testing::WithParamInterface<std::tuple<Kind, bool>> {
protected:
    Kind WindowKind() const { return std::get<0>(GetParam()); }
    bool WindowManager() const { return std::get<1>(GetParam()); }
};

TEST_P(MainWindowOnTopTest, AWallWindowOverTheMainWindowStaysBelowItAndClicksReachTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgramOnFreshDisplay(WindowManager()));
    const Geometry cover = OverTheMainWindow();
    std::string prefix;
    std::size_t count = 1;
    switch (WindowKind()) {
    case Kind::Stream:
        // Opened from afar: the main menu stays up beneath it.
        prefix = "Input 0";
        ASSERT_TRUE(OpenByRemote(run.ServerPort(), 0, cover)) << Report();
        break;
    case Kind::Preview:
        prefix = "Preview on Input 0";
        ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
        ASSERT_NO_FATAL_FAILURE(FillFormAndPress(cover, 1));
        break;
    case Kind::Identify:
        prefix = " GPU ";
        count = std::size(kOutputs);
        ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
        ASSERT_NO_FATAL_FAILURE(FillFormAndPress(cover, 8));
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return WindowsTitled(prefix).size() == count; }, 10s)) << Report();
    const std::vector<TopWindow> opened = WindowsTitled(prefix);

    // What the window managers are told: an ordinary window kept out of the
    // task bar; the main window stays on top.
    for (const TopWindow& w : opened) {
        EXPECT_NE(Property(w.id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos)
            << w.title << ": " << Property(w.id, "_NET_WM_WINDOW_TYPE");
        if (WindowKind() != Kind::Preview) {
            EXPECT_NE(Property(w.id, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos)
                << w.title << ": " << Property(w.id, "_NET_WM_STATE");
        }
    }
    if (WindowKind() == Kind::Stream) {
        EXPECT_NE(Property(opened.front().id, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos)
            << Property(opened.front().id, "_NET_WM_STATE");
    }
    EXPECT_NE(Property(main.id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos)
        << Property(main.id, "_NET_WM_STATE");

    ExpectMainWindowOnTop(prefix, "opened");
    // A click on an identify window closes them all; the others are clicked
    // where they do not lie over the main window, which raises them.
    if (WindowKind() != Kind::Identify) {
        ASSERT_NO_FATAL_FAILURE(ClickBesideTheMainWindow(cover));
        ExpectMainWindowOnTop(prefix, "after a click on it");
    }

    // A click on the main window, inside the window that lies over it.
    if (WindowKind() == Kind::Stream) {
        ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    } else {
        ASSERT_NO_FATAL_FAILURE(ClickBackToTheMainMenu());
    }
    ExpectMainWindowOnTop(prefix, "after a click on the main window");
    EXPECT_EQ(WindowsTitled(prefix).size(), opened.size()) << Report();
    CloseProgram();
}

std::string KindAndManager(const ::testing::TestParamInfo<std::tuple<Kind, bool>>& info)
{
    static const char* const kKinds[] = {"Stream", "Preview", "Identify"};
    return std::string(kKinds[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "WithWindowManager" : "WithoutWindowManager");
}

INSTANTIATE_TEST_SUITE_P(, MainWindowOnTopTest,
                         ::testing::Combine(::testing::Values(Kind::Stream, Kind::Preview, Kind::Identify),
                                            ::testing::Values(false, true)),
                         KindAndManager);

}  // namespace
