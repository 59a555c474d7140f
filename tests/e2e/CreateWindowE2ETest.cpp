// An operator puts one stream window on the wall: a click on "Create windows"
// in the main menu, then the keyboard through the normal form of the create
// panel (input, left, top, width, height) and "Add window". The new window
// must stand where the panel said and show that input's test pattern. The
// program runs on a display of the test's own, so the keys reach it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

// Input 1 of the simulated wall's default wall: stream id 102, 1280 x 1024.
const WallInput kInput = {1, 102, 1280, 1024};
// Where the operator puts its window: clear of the centred main window.
constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;
// The usable inputs of board 0 (the default wall's inputs 0 and 1).
constexpr std::size_t kBoardZeroInputs = 2;

using CreateWindowTest = OperatorTestUnderManagers;

// Under a window manager too: a borderless window is exactly as large as typed.
TEST_P(CreateWindowTest, OperatorAddsAWindowThatStandsWhereTypedAndShowsItsInput)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(WindowManager()));
    TopWindow added;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(kInput.index, kLeft, kTop, kWidth, kHeight, &added));
    Geometry geometry;
    EXPECT_TRUE(WaitFor(
        [&] {
            geometry = XwininfoGeometry(added.id);
            return geometry == Geometry{kLeft, kTop, kWidth, kHeight};
        },
        5s))
        << "xwininfo: " << geometry.Text();

    // The wall paints the input into it.
    std::string mismatch = "nothing captured";
    EXPECT_TRUE(WaitFor([&] { return ShowsInput(Capture(added.id), kInput, ColourSettings(), &mismatch); }, 5s))
        << mismatch;

    // The library was told to render input 1 into that very window.
    bool attached = false;
    for (const LoggedCall& call : CallsNamed(run.WallLog(), "AttachStream"))
        attached = attached || (call.Num("id") == kInput.id && call.Arg("window") == std::to_string(added.id));
    EXPECT_TRUE(attached) << "no AttachStream of id " << kInput.id << " for window " << added.id;

    // The operator types on: the keys stay in the main window, on "Add
    // window", whose second Enter adds a second window (given the keys, the
    // new window would switch its border instead).
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return ShownWindows("Input 1").size() == 2; }, 10s))
        << "a second Enter added no window; " << Report();
    // Past "Add preview", "Advanced settings", "Custom timings" and the board
    // choice: "Windows for the board" (board 0), twice.
    const auto streamWindows = [&] {
        std::size_t count = 0;
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            count += w.title.rfind("Input ", 0) == 0 ? 1 : 0;
        return count;
    };
    Keys("Tab", 5);
    for (std::size_t set = 1; set <= 2; ++set) {
        Keys("Return");
        EXPECT_TRUE(WaitFor([&] { return streamWindows() == 2 + set * kBoardZeroInputs; }, 10s))
            << "Enter number " << set << " on \"Windows for the board\"; " << Report();
    }
    ExpectArrowsMoveNoWindow();

    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(CreateWindowTest);

}  // namespace
