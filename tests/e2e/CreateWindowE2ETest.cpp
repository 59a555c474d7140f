// An operator puts one stream window on the wall: a click on "Create windows"
// in the main menu, then the keyboard through the normal form of the create
// panel (input, left, top, width, height) and "Add window". The new window
// must stand where the panel said and show that input's test pattern. The
// program runs on a display of the test's own, so the keys reach it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>

#include "OperatorSession.h"
#include "wallsim/TestPattern.h"
#include "wallsim/WindowLayout.h"

namespace {

using namespace std::chrono_literals;

// Input 1 of the simulated wall's default wall: stream id 102, 1280 x 1024.
constexpr int kInput = 1;
constexpr std::int32_t kInputId = 102;
constexpr std::int32_t kInputWidth = 1280;
constexpr std::int32_t kInputHeight = 1024;
// Where the operator puts its window: clear of the centred main window.
constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;

// Compares a grid of window pixels, away from the label and the mark band
// that the wall draws over the picture, with the input's whole pattern.
bool ShowsPattern(const Picture& shown, std::string* mismatch)
{
    if (!shown.Ok())
        return false;
    const layout::Box source = {0, 0, kInputWidth, kInputHeight};
    const std::string label = layout::LabelText(kInputId, 0, kInput);
    const layout::Box labelBox = layout::LabelBox(shown.width, shown.height, static_cast<int>(label.size()));
    const layout::Box band = layout::MarkBand(shown.width, shown.height);
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
            const int x = shown.width * gx / 8 + 3;
            const int y = shown.height * gy / 8 + 3;
            if (labelBox.Contains(x, y) || band.Contains(x, y))
                continue;
            const layout::SourcePoint point = layout::WindowToSource(0, source, shown.width, shown.height, x, y);
            const PatternColour want = TestPatternPixel(kInputId, kInputWidth, kInputHeight, point.x, point.y);
            const PatternColour got = shown.At(x, y);
            if (got != want) {
                std::ostringstream text;
                text << "pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                     << ", the pattern has " << int(want.r) << "," << int(want.g) << "," << int(want.b);
                *mismatch = text.str();
                return false;
            }
        }
    return true;
}

using CreateWindowTest = OperatorTest;

TEST_F(CreateWindowTest, OperatorAddsAWindowThatStandsWhereTypedAndShowsItsInput)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(false));
    TopWindow added;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(kInput, kLeft, kTop, kWidth, kHeight, &added));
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
    EXPECT_TRUE(WaitFor([&] { return ShowsPattern(Capture(added.id), &mismatch); }, 5s)) << mismatch;

    // The library was told to render input 1 into that very window.
    bool attached = false;
    for (const LoggedCall& call : CallsNamed(run.WallLog(), "AttachStream"))
        attached = attached || (call.Num("id") == kInputId && call.Arg("window") == std::to_string(added.id));
    EXPECT_TRUE(attached) << "no AttachStream of id " << kInputId << " for window " << added.id;

    CloseProgram();
}

}  // namespace
