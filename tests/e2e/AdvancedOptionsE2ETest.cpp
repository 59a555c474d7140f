// An operator tunes an input from its stream window: a window added from the
// easy form of the create panel, a right click on it, "Advanced Options" from
// its menu, a new brightness typed into the advanced panel and Apply pressed
// with Enter. The wall must hear of it and paint the window brighter. The
// program runs on a display of the test's own, so the keys reach it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/SimulatedWall.h"

namespace {

using namespace std::chrono_literals;

// Input 0 of the simulated wall's default wall: stream id 101, 1920 x 1080, progressive.
const WallInput kInput = {0, 101, 1920, 1080};
constexpr int kBrightness = 80;
// From the main window without a focused control, for the camera of
// advanced-camera.ini's input 2: the IP-camera panel's mode, input and
// manufacturer, then its address (its channel, protocol, format, user and
// password are disabled for that camera).
constexpr int kTabsToCameraAddress = 4;

class AdvancedOptionsTest : public OperatorTestUnderManagers {
protected:
    // The wall's calls from index from on, without the polling of the binding's threads.
    std::vector<LoggedCall> CallsSince(std::size_t from) const { return CallsWithoutPolling(run.WallLog(), from); }
};

TEST_P(AdvancedOptionsTest, OperatorBrightensAnInputFromItsWindowsMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartUnderManager(ProgramOptions()));

    // "Create windows" opens the easy form, whose "Add window" Enter presses:
    // a window of input 0 at the desktop's top-left corner.
    ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    Keys("Return");
    TopWindow stream;
    ASSERT_TRUE(WaitForWindow("Input 0", 10s, &stream)) << Report();
    std::string mismatch = "nothing captured";
    ASSERT_TRUE(WaitFor([&] { return ShowsInput(Capture(stream.id), kInput, ColourSettings(), &mismatch); }, 5s))
        << mismatch;

    // The window's menu: its first item is "Advanced Options".
    std::size_t mark = run.WallLog().size();
    ClickAt(stream.x + stream.width / 2, stream.y + stream.height / 2, "click 3");
    std::this_thread::sleep_for(500ms);
    Keys("Down");
    Keys("Return");
    // The panel's fill reads the input's calibration from the library.
    ASSERT_TRUE(WaitFor([&] { return !CallsNamed(CallsSince(mark), "GetStreamCaptureStartOffsets").empty(); }, 5s))
        << "the advanced panel was not filled; " << Report();

    // From the panel's first field (the crop's left edge) to the brightness:
    // the crop, frame rate, prescale, rotation, detection and colour
    // decimation (deinterlacing is off for a progressive input).
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    Keys("Tab");
    Keys("Tab", 10);
    Keys("ctrl+a");
    Type(kBrightness);
    Keys("Tab");
    mark = run.WallLog().size();
    Keys("Return");  // "Apply", the panel's default button

    std::vector<LoggedCall> calls;
    ASSERT_TRUE(WaitFor(
        [&] {
            calls = CallsSince(mark);
            return !CallsNamed(calls, "GetStreamCaptureStartOffsets").empty();
        },
        5s))
        << "Apply did not run; " << Report();
    // Apply's one SetStream comes right before its detection call (the spin's
    // own SetStream, sent when the field was left, may come before it).
    std::size_t detection = 0;
    while (detection < calls.size() && calls[detection].name != "SetStreamAutoDetection")
        ++detection;
    ASSERT_TRUE(detection > 0 && detection < calls.size()) << "no detection call after a SetStream";
    const LoggedCall& apply = calls[detection - 1];
    EXPECT_EQ(apply.name, "SetStream");
    EXPECT_EQ(apply.Num("id"), kInput.id);
    EXPECT_EQ(apply.Num("brightness"), kBrightness) << apply.line;

    // The wall paints the input brighter.
    ColourSettings brighter;
    brighter.brightness = kBrightness;
    mismatch = "nothing captured";
    EXPECT_TRUE(WaitFor([&] { return ShowsInput(Capture(stream.id), kInput, brighter, &mismatch); }, 5s)) << mismatch;

    CloseProgram();
}

// The library reports calibration values beyond the panel's spin ranges
// (tests/walls/calibration-beyond-ranges.ini, input 0): the operator changes
// only the crop and presses Enter; the wall hears every calibration value back
// as it reported it.
TEST_P(AdvancedOptionsTest, ApplyOfACropKeepsCalibrationBeyondTheSpinRanges)
{
    ProgramOptions options;
    options.wallConfig = TestWallPath("calibration-beyond-ranges.ini");
    ASSERT_NO_FATAL_FAILURE(StartUnderManager(options));
    ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    Keys("Return");
    TopWindow stream;
    ASSERT_TRUE(WaitForWindow("Input 0", 10s, &stream)) << Report();

    std::size_t mark = run.WallLog().size();
    ClickAt(stream.x + stream.width / 2, stream.y + stream.height / 2, "click 3");
    std::this_thread::sleep_for(500ms);
    Keys("Down");
    Keys("Return");
    ASSERT_TRUE(WaitFor([&] { return !CallsNamed(CallsSince(mark), "GetStreamCaptureStartOffsets").empty(); }, 5s))
        << "the advanced panel was not filled; " << Report();

    // The four crop fields come first; Enter presses "Apply".
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    for (int value : {10, 10, 500, 400}) {
        Keys("Tab");
        Keys("ctrl+a");
        Type(value);
    }
    mark = run.WallLog().size();
    Keys("Return");
    std::vector<LoggedCall> calls;
    ASSERT_TRUE(WaitFor(
        [&] {
            calls = CallsSince(mark);
            return !CallsNamed(calls, "GetStreamCaptureStartOffsets").empty();
        },
        5s))
        << "Apply did not run; " << Report();
    const std::vector<LoggedCall> sets = CallsNamed(calls, "SetStream");
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back().Arg("crop"), "10,10,500,400") << sets.back().line;
    const std::vector<LoggedCall> pll = CallsNamed(calls, "SetStreamInputPLLRate");
    const std::vector<LoggedCall> phase = CallsNamed(calls, "SetStreamInputPhaseAdjust");
    const std::vector<LoggedCall> offsets = CallsNamed(calls, "SetStreamCaptureStartOffsets");
    ASSERT_EQ(pll.size(), 1u);
    ASSERT_EQ(phase.size(), 1u);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(pll[0].Num("value"), 20000);
    EXPECT_EQ(phase[0].Num("value"), 2000);
    EXPECT_EQ(offsets[0].Num("x"), 5000);
    EXPECT_EQ(offsets[0].Num("y"), -5000);

    CloseProgram();
}

// The IP-camera panel, opened from the menu of a window of an IP input:
// "Add window with this camera" adds a window with the camera typed, and the
// main window keeps the keys, so that the next camera is typed and added
// there too and the arrows move no window.
TEST_P(AdvancedOptionsTest, AWindowWithACameraLeavesTheKeysInTheMainWindow)
{
    // Input 2 of the wall: an IP input with a connected camera.
    constexpr int kIpInput = 2;
    const std::string title = "Input " + std::to_string(kIpInput);
    ProgramOptions options;
    options.wallConfig = TestWallPath("advanced-camera.ini");
    ASSERT_NO_FATAL_FAILURE(StartUnderManager(options));
    // The easy form: past the form switch to the input, then "Add window".
    ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    Keys("Tab", 2);
    Keys("Down", kIpInput);
    Keys("Tab", 3);
    Keys("Return");
    TopWindow stream;
    ASSERT_TRUE(WaitForWindow(title, 10s, &stream)) << Report();

    // Its menu's third item, for a ready IP input: "IP Decoder Configuration".
    std::size_t mark = run.WallLog().size();
    ClickAt(stream.x + stream.width / 2, stream.y + stream.height / 2, "click 3");
    std::this_thread::sleep_for(500ms);
    Keys("Down", 3);
    Keys("Return");
    ASSERT_TRUE(WaitFor([&] { return !CallsNamed(CallsSince(mark), "GetSMD").empty(); }, 5s))
        << "the camera panel was not filled; " << Report();

    // Back in the main window: the camera's address typed, then past the
    // port to "Add window with this camera". The add disables the button for
    // its while, which leaves no control focused: the next camera is typed
    // from the top of the panel again, into the main window.
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    for (std::size_t windows = 2; windows <= 3; ++windows) {
        const std::string address = "192.168.1." + std::to_string(20 + windows);
        Keys("Tab", kTabsToCameraAddress);
        Keys("ctrl+a");
        Xdotool("type --delay 30 " + address);
        Keys("Tab", 2);
        mark = run.WallLog().size();
        Keys("Return");
        EXPECT_TRUE(WaitFor([&] { return ShownWindows(title).size() == windows; }, 10s))
            << "the window with camera " << address << "; " << Report();
        const std::vector<LoggedCall> attached = CallsNamed(CallsSince(mark), "AttachCameraEx");
        EXPECT_TRUE(attached.size() == 1 && attached[0].Arg("ip") == address)
            << (attached.empty() ? "no camera attached" : attached[0].line);
    }
    ExpectArrowsMoveNoWindow();
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(AdvancedOptionsTest);

}  // namespace
