// An operator nudges a stream window with the keyboard: the window focused,
// the arrows move it by a pixel, Shift with an arrow resizes it, Enter switches
// its border. Real key presses through the X server, with and without a
// window manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;
// Longer than the toolkit's double-click time (400 ms unless set otherwise).
constexpr auto kPastDoubleClick = 600ms;
// A press within twice that time after a double-click makes it a triple click.
constexpr auto kPastTripleClick = 1000ms;

class StreamWindowKeysTest : public OperatorTestUnderManagers {
protected:
    // The operator clicks the window, as one does to give it the keyboard; a
    // click without a window manager focuses nothing, so the server is told.
    void FocusByClick(const TopWindow& window)
    {
        const Geometry g = XwininfoGeometry(window.id);
        ASSERT_TRUE(ClickAt(g.x + g.width / 2, g.y + g.height / 2));
        if (!WindowManager()) {
            ASSERT_TRUE(Xdotool("windowfocus --sync " + std::to_string(window.id)));
        }
        ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == std::to_string(window.id) + "\n"; }, 5s))
            << "the window did not get the focus";
    }

    // The decorations word of _MOTIF_WM_HINTS (flags, functions, decorations, ...); 0 without it.
    static unsigned long Decorations(const TopWindow& window)
    {
        const std::string text = Shell("xprop -id " + std::to_string(window.id) + " _MOTIF_WM_HINTS");
        const std::size_t equals = text.find(" = ");
        if (equals == std::string::npos)
            return 0;
        std::istringstream in(text.substr(equals + 3));
        std::string field;
        for (int i = 0; i < 3 && std::getline(in, field, ','); ++i) {
        }
        return std::strtoul(field.c_str(), nullptr, 0);
    }

    bool Becomes(const TopWindow& window, const Geometry& expected, Geometry* got)
    {
        return WaitFor(
            [&] {
                *got = XwininfoGeometry(window.id);
                return *got == expected;
            },
            5s);
    }
};

TEST_P(StreamWindowKeysTest, ArrowsMoveShiftArrowsResizeAndEnterSwitchesTheBorder)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(WindowManager()));
    TopWindow window;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, kLeft, kTop, kWidth, kHeight, &window));
    Geometry got;
    ASSERT_TRUE(Becomes(window, Geometry{kLeft, kTop, kWidth, kHeight}, &got)) << got.Text();
    ASSERT_EQ(Decorations(window), 0u) << "the borderless form first";
    ASSERT_NO_FATAL_FAILURE(FocusByClick(window));
    // The click did not move it.
    ASSERT_TRUE(Becomes(window, Geometry{kLeft, kTop, kWidth, kHeight}, &got)) << got.Text();

    Keys("Right");
    EXPECT_TRUE(Becomes(window, Geometry{kLeft + 1, kTop, kWidth, kHeight}, &got)) << "Right: " << got.Text();
    Keys("Down");
    EXPECT_TRUE(Becomes(window, Geometry{kLeft + 1, kTop + 1, kWidth, kHeight}, &got)) << "Down: " << got.Text();
    Keys("shift+Left");
    EXPECT_TRUE(Becomes(window, Geometry{kLeft + 1, kTop + 1, kWidth - 1, kHeight}, &got))
        << "Shift+Left: " << got.Text();
    Keys("shift+Down");
    EXPECT_TRUE(Becomes(window, Geometry{kLeft + 1, kTop + 1, kWidth - 1, kHeight + 1}, &got))
        << "Shift+Down: " << got.Text();

    // Enter gives it the bordered form: a title and a frame (the window
    // manager draws them when one runs).
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) != 0; }, 5s))
        << Shell("xprop -id " + std::to_string(window.id) + " _MOTIF_WM_HINTS");
    // The window keeps the keys in its new form: Enter again, borderless again.
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) == 0; }, 5s))
        << "the second Enter kept the border; the focus is on " << Shell("xdotool getwindowfocus");
    CloseProgram();
}

// A window shifted and resized from where it stood first.
Geometry Shifted(const Geometry& first, int dx, int dy, int dw, int dh)
{
    return Geometry{first.x + dx, first.y + dy, first.width + dw, first.height + dh};
}

// A plain click stays a click: the keys typed after it reach the window, and a
// click then a double-click switch its border once. Places are measured from
// where the window stood first, so a window manager's own idea of its size
// does not blur what the keys did.
TEST_P(StreamWindowKeysTest, ClicksLoseNoKeysAndADoubleClickSwitchesTheBorder)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(WindowManager()));
    TopWindow window;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, kLeft, kTop, kWidth, kHeight, &window));
    Geometry first, got;
    ASSERT_TRUE(WaitFor(
        [&] {
            first = XwininfoGeometry(window.id);
            return first.x == kLeft && first.y == kTop;
        },
        5s))
        << first.Text();
    ASSERT_NO_FATAL_FAILURE(FocusByClick(window));

    // Each round: a click on the window, then the keys, each typed `times` times.
    struct Round {
        const char* key;
        int times;
        int dx, dy, dw, dh;  // what one key does
    };
    const Round rounds[] = {
        {"Right", 3, 1, 0, 0, 0},       {"Down", 3, 0, 1, 0, 0},        {"Left", 2, -1, 0, 0, 0},
        {"Up", 2, 0, -1, 0, 0},         {"shift+Right", 3, 0, 0, 1, 0}, {"shift+Down", 3, 0, 0, 0, 1},
        {"shift+Left", 2, 0, 0, -1, 0}, {"ctrl+Up", 2, 0, 0, 0, -1},    {"Right", 1, 1, 0, 0, 0},
    };
    int dx = 0, dy = 0, dw = 0, dh = 0;
    for (const Round& round : rounds) {
        // Clicks apart by more than the double-click time: each a single click.
        std::this_thread::sleep_for(kPastDoubleClick);
        const Geometry before = XwininfoGeometry(window.id);
        ASSERT_TRUE(ClickAt(before.x + before.width / 2, before.y + before.height / 2));
        EXPECT_TRUE(Becomes(window, Shifted(first, dx, dy, dw, dh), &got))
            << "the click before " << round.key << " moved the window: " << got.Text();
        for (int i = 0; i < round.times; ++i)
            Keys(round.key);
        dx += round.dx * round.times;
        dy += round.dy * round.times;
        dw += round.dw * round.times;
        dh += round.dh * round.times;
        EXPECT_TRUE(Becomes(window, Shifted(first, dx, dy, dw, dh), &got))
            << round.times << " x " << round.key << " after a click: " << got.Text();
    }

    // A click, then a double-click: the bordered form; another double-click: borderless again.
    // The click stands apart from the last round's click too, or the two make a double-click.
    std::this_thread::sleep_for(kPastDoubleClick);
    const Geometry now = XwininfoGeometry(window.id);
    ASSERT_TRUE(ClickAt(now.x + now.width / 2, now.y + now.height / 2));
    std::this_thread::sleep_for(kPastDoubleClick);  // the next two clicks are a pair of their own
    ASSERT_TRUE(ClickAt(now.x + now.width / 2, now.y + now.height / 2, "click --repeat 2 --delay 60 1"));
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) != 0; }, 5s)) << "a double-click gave no border";
    // Where the window manager put the bordered window, once it stays there.
    Geometry bordered;
    ASSERT_TRUE(WaitFor(
        [&] {
            bordered = XwininfoGeometry(window.id);
            std::this_thread::sleep_for(kPastDoubleClick);
            return XwininfoGeometry(window.id) == bordered;
        },
        10s))
        << bordered.Text();
    std::this_thread::sleep_for(kPastTripleClick);
    ASSERT_TRUE(
        ClickAt(bordered.x + bordered.width / 2, bordered.y + bordered.height / 2, "click --repeat 2 --delay 60 1"));
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) == 0; }, 5s)) << "a second double-click kept the border";
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(StreamWindowKeysTest);

}  // namespace
