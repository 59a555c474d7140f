// An operator drags windows with the mouse: button down, moves, button up,
// all through the X server. A stream window dragged across the seam of two
// GPU outputs shows the labels of both outputs while the button is held and
// hides them once it is released; the main window stays translucent while it
// is moved with the button held and turns opaque after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kOpaque = 0xFFFFFFFFu;
// The default wall: four outputs of 1920 x 1080, the seam between the top two at x = 1920.
constexpr int kSeamX = 1920;
// The label windows: one per output at its top-left corner.
const char* const kLabelTitle = "Input";
constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class WindowDragTest : public OperatorTest {
protected:
    // The left x of every shown label, in order.
    std::vector<int> ShownLabels()
    {
        std::vector<int> xs;
        for (const TopWindow& label : ShownWindows(kLabelTitle))
            xs.push_back(label.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    static std::string Text(const std::vector<int>& xs)
    {
        std::ostringstream out;
        for (int x : xs)
            out << x << " ";
        return xs.empty() ? "none" : out.str();
    }
};

class StreamWindowDragTest : public WindowDragTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StreamWindowDragTest, LabelsOfTheOutputsUnderTheWindowShowUntilTheButtonIsReleased)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(GetParam()));
    TopWindow window;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, kLeft, kTop, kWidth, kHeight, &window));
    ASSERT_TRUE(WaitFor([&] { return XwininfoGeometry(window.id) == Geometry{kLeft, kTop, kWidth, kHeight}; }, 5s));
    EXPECT_TRUE(ShownLabels().empty()) << "labels before any drag: " << Text(ShownLabels());

    // Grab the window in its middle and carry it over the seam.
    const int grabX = kLeft + kWidth / 2, grabY = kTop + kHeight / 2;
    const int dropX = grabX + kSeamX - kLeft - kWidth / 2, dropY = grabY;
    ASSERT_TRUE(Xdotool("mousemove --sync " + Point(grabX, grabY)));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    MovePointerInSteps(grabX, grabY, dropX, dropY);
    // Held still: the program goes idle many times, and the labels stay.
    std::vector<int> midDrag;
    EXPECT_TRUE(WaitFor(
        [&] {
            return (midDrag = ShownLabels()) == std::vector<int>{0, kSeamX};
        },
        5s))
        << "labels while dragged across the seam: " << Text(midDrag) << "\n"
        << Report();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(ShownLabels(), (std::vector<int>{0, kSeamX})) << "the labels went while the button was still held";
    // Each label is exactly its 200 x 75 at its output's corner, with a window manager too.
    for (const TopWindow& label : ShownWindows(kLabelTitle)) {
        const Geometry got = XwininfoGeometry(label.id);
        EXPECT_EQ(got, (Geometry{label.x == 0 ? 0 : kSeamX, 0, 200, 75})) << got.Text();
    }

    ASSERT_TRUE(Xdotool("mouseup 1"));
    EXPECT_TRUE(WaitFor([&] { return ShownLabels().empty(); }, 5s)) << "labels after the drag: " << Text(ShownLabels());
    const Geometry dropped{dropX - kWidth / 2, kTop, kWidth, kHeight};
    Geometry got;
    EXPECT_TRUE(WaitFor([&] { return (got = XwininfoGeometry(window.id)) == dropped; }, 5s)) << got.Text();
    CloseProgram();
}

// The window follows the pointer as a caption drag does: wherever the button
// went down, it stays under the pointer, so the window moves by exactly the
// pointer's distance, whether the pointer went far in big steps or only a few
// pixels one at a time (the first pixels too). Places are measured from where
// the window stood before each drag.
TEST_P(StreamWindowDragTest, TheWindowMovesByThePointersDistance)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(GetParam()));
    TopWindow window;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, kLeft, kTop, kWidth, kHeight, &window));
    Geometry before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before = XwininfoGeometry(window.id);
            return before.x == kLeft && before.y == kTop;
        },
        5s))
        << before.Text();

    struct Drag {
        int grabX, grabY;  // where the button goes down, from the window's top-left corner
        int dx, dy;        // how far the pointer goes
        int step;          // pixels per pointer move, along the longer axis
    };
    const Drag drags[] = {
        {320, 240, 40, 0, 1}, {100, 50, 0, -25, 1},     {600, 400, -30, 18, 2},
        {20, 20, 12, 12, 1},  {320, 240, 700, 350, 35}, {500, 100, -650, -300, 30},
    };
    for (const Drag& drag : drags) {
        const std::string what = "drag by (" + std::to_string(drag.dx) + "," + std::to_string(drag.dy) +
                                 ") in steps of " + std::to_string(drag.step) + ": ";
        const int fromX = before.x + drag.grabX, fromY = before.y + drag.grabY;
        ASSERT_TRUE(Xdotool("mousemove --sync " + Point(fromX, fromY)));
        ASSERT_TRUE(Xdotool("mousedown 1"));
        const int steps = std::max(1, std::max(std::abs(drag.dx), std::abs(drag.dy)) / drag.step);
        for (int i = 1; i <= steps; ++i) {
            Xdotool("mousemove --sync " + Point(fromX + drag.dx * i / steps, fromY + drag.dy * i / steps));
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(Xdotool("mouseup 1"));
        const Geometry expected{before.x + drag.dx, before.y + drag.dy, before.width, before.height};
        Geometry got;
        EXPECT_TRUE(WaitFor([&] { return (got = XwininfoGeometry(window.id)) == expected; }, 5s))
            << what << "from " << before.Text() << " to " << got.Text() << ", not " << expected.Text();
        before = got;
        // The next press is not a double-click with this release.
        std::this_thread::sleep_for(500ms);
    }
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(StreamWindowDragTest);

// The main window while it moves with the left button held, as in a drag of
// its caption: the button is held on the window and the window is moved
// through the X server. (Without a window manager there is no caption to
// drag, and some managers, openbox among them, tell a window nothing until
// their drag ends.)
TEST_F(WindowDragTest, MainWindowStaysTranslucentWhileDraggedAndTurnsOpaqueAfter)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(false));
    ASSERT_TRUE(WaitFor([&] { return screen.Opacity(main.id) == kOpaque; }, 10s)) << "the fade-in did not end";
    const Geometry client = XwininfoGeometry(main.id);

    // The panel's corner holds no control.
    ASSERT_TRUE(Xdotool("mousemove --sync " + Point(client.x + 3, client.y + 3)));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    for (int step = 1; step <= 10; ++step) {
        Xdotool("windowmove " + std::to_string(main.id) + " " + Point(client.x - 20 * step, client.y - 10 * step));
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_TRUE(WaitFor([&] { return XwininfoGeometry(main.id).x == client.x - 200; }, 5s)) << "not moved";
    EXPECT_TRUE(WaitFor([&] { return screen.Opacity(main.id) < kOpaque; }, 5s)) << "never translucent";
    // Held still: the program goes idle many times, and the window stays translucent.
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(screen.Opacity(main.id), kOpaque) << "opaque again while the button is still held";

    ASSERT_TRUE(Xdotool("mouseup 1"));
    EXPECT_TRUE(WaitFor([&] { return screen.Opacity(main.id) == kOpaque; }, 5s))
        << "still at " << std::hex << screen.Opacity(main.id) << " after the drag";
    CloseProgram();
}

}  // namespace
