// The operator closes the main window while stream windows, a preview and the
// GPU identify windows are open and the wall's IP camera never answers its
// detach, so that the program waits for it before it lets the wall go. Read
// from the X server during that wait: the stream, preview and identify
// windows are no longer mapped, the GPU label windows no longer exist, and
// only the main window is left on the screen; afterwards the program ends
// cleanly and the wall saw the close in its order. With and without a window
// manager.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/SimulatedWall.h"

namespace {

using namespace std::chrono_literals;

// Two GPU outputs, so two label windows; IP input 317's camera is connected
// from the start.
const char* const kWall = "mixed-inputs.ini";
const char* const kLabelTitle = "Input";
const char* const kStreamTitle = "Input 0";
const char* const kPreviewTitle = "Preview on Input 0";
constexpr std::size_t kOutputs = 2;
constexpr std::size_t kStreamWindows = 2;

// The calls from the clearing of the frame buffers on, as names with the
// argument that tells them apart, without the threads' polling and the
// camera reads the callback makes.
std::vector<std::string> CloseCalls(const std::vector<LoggedCall>& log)
{
    std::size_t from = log.size();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].name == "ClearOutputBoardFrameBuffers")
            from = i;
    std::vector<std::string> out;
    for (const LoggedCall& call : CallsWithoutPolling(log, from)) {
        if (call.name == "GetCameraEx")
            continue;
        std::string text = call.name;
        if (call.Has("id"))
            text += " " + call.Arg("id");
        if (call.name == "SetCameraCallback")
            text += call.Num("callback") == 0 ? " null" : " set";
        out.push_back(text);
    }
    return out;
}

bool Logged(const std::vector<LoggedCall>& log, const std::string& name)
{
    return std::any_of(log.begin(), log.end(), [&](const LoggedCall& call) { return call.name == name; });
}

class CloseSequenceTest : public OperatorTestUnderManagers {
protected:
    // Gives the main window the keyboard as the operator would without a click
    // on it: the window manager activates it; without one the server is told.
    void FocusMain()
    {
        const std::string id = std::to_string(main.id);
        ASSERT_TRUE(Xdotool((WindowManager() ? "windowactivate --sync " : "windowfocus --sync ") + id));
        ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == id + "\n"; }, 5s))
            << "the main window did not get the focus; " << Report();
    }

    // Every X window of the program with the title, mapped or not.
    std::vector<TopWindow> AllWindows(const std::string& title)
    {
        std::vector<TopWindow> out;
        for (const TopWindow& w : screen.WindowsOf(run.Pid(), true))
            if (w.title == title)
                out.push_back(w);
        return out;
    }

    std::vector<TopWindow> IdentifyWindows()
    {
        std::vector<TopWindow> found;
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            if (w.title.rfind(" GPU ", 0) == 0)
                found.push_back(w);
        return found;
    }

    std::string AllWindowsReport()
    {
        return "its windows, mapped or not:\n" + DescribeWindows(screen.WindowsOf(run.Pid(), true));
    }
};

TEST_P(CloseSequenceTest, DuringTheWaitForASilentCameraOnlyTheMainWindowIsLeft)
{
    if (WindowManager()) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    ProgramOptions options;
    options.wallConfig = TestWallPath(kWall);
    ASSERT_NO_FATAL_FAILURE(StartWith(options));
    // The camera's detach is accepted and never reported.
    ASSERT_TRUE(run.SendWallCommand("camera-silent on"));

    // The easy form, from the clicked "Create windows": "Add window" twice,
    // then "Add preview", each with the main window focused.
    ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    Keys("Tab", 5);
    for (std::size_t n = 1; n <= kStreamWindows; ++n) {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        Keys("Return");
        ASSERT_TRUE(WaitFor([&] { return ShownWindows(kStreamTitle).size() == n; }, 10s)) << Report();
    }
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Keys("Tab");
    Keys("Return");
    TopWindow preview;
    ASSERT_TRUE(WaitForWindow(kPreviewTitle, 10s, &preview)) << Report();
    // Past "Windows for all inputs": "Identify GPU outputs", whose windows are
    // left open.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Keys("Tab", 2);
    Keys("Return");
    ASSERT_TRUE(WaitFor([&] { return IdentifyWindows().size() == kOutputs; }, 10s)) << Report();
    ASSERT_EQ(AllWindows(kLabelTitle).size(), kOutputs) << AllWindowsReport();

    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    // The close sequence has reached the binding's wait for the camera.
    ASSERT_TRUE(WaitFor([&] { return Logged(run.WallLog(), "DetachCameraAsync"); }, 10s)) << Report();
    const bool onlyMain = WaitFor(
        [&] {
            const std::vector<TopWindow> shown = screen.WindowsOf(run.Pid());
            return shown.size() == 1 && shown[0].id == main.id && AllWindows(kLabelTitle).empty();
        },
        5s);
    const std::string during = AllWindowsReport();
    // The preview surface goes right after the wait.
    const bool stillWaiting = !Logged(run.WallLog(), "ReleasePreviewSurface");
    EXPECT_TRUE(onlyMain) << "during the wait for the camera; " << during;
    EXPECT_TRUE(stillWaiting) << "the wait for the camera was over before the windows were read";

    const ProgramEnd end = run.WaitForExit(30s);
    ASSERT_TRUE(end.ended) << "the close did not end the program; " << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
    // The wall saw the close in its order: the windows let go of input 101,
    // then every stream is closed and the wall shut down.
    EXPECT_EQ(
        CloseCalls(run.WallLog()),
        (std::vector<std::string>{"ClearOutputBoardFrameBuffers", "DetachStream 101", "DetachStream 101",
                                  "SetStream 101", "CloseStream 101", "CloseStream 101", "CloseStream 205",
                                  "CloseStream 206", "CloseStream 317", "CloseStream 318", "DetachCameraAsync 317",
                                  "SetCameraCallback null", "ReleasePreviewSurface", "FreeVWAPI"}));
    EXPECT_EQ(run.ProgramErrors(), "");
}

INSTANTIATE_UNDER_MANAGERS(CloseSequenceTest);

}  // namespace
