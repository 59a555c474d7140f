// An operator nudges a stream window with the keyboard: the window focused,
// the arrows move it by a pixel, Shift with an arrow resizes it, Enter switches
// its border and keeps its outer rectangle. Real key presses through the X
// server, with and without a window manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;
// GPU output 0 of the simulated wall's default wall (2 x 2 outputs of 1920 x
// 1080), its rectangle as the output bounds are sent, and outputs 0 and 1.
const Geometry kOutputZero = {0, 0, 1920, 1080};
const char* const kOutputZeroBounds = "0,0,1920,1080";
const char* const kOutputsZeroAndOneBounds = "0,0,3840,1080";
// The stream id of input 1 of that wall.
const char* const kInputOneId = "102";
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

    // The window, its window manager's frame included, comes to stand there
    // and stays a while: a frame reported late has been answered.
    bool Settles(const TopWindow& window, const Geometry& expected, Geometry* got)
    {
        return WaitFor(
            [&] {
                *got = OuterGeometry(window);
                if (!(*got == expected))
                    return false;
                std::this_thread::sleep_for(300ms);
                *got = OuterGeometry(window);
                return *got == expected;
            },
            5s);
    }
};

// Each SetStream of input 1 from the mark on: its output bounds.
std::vector<std::string> SentBounds(const std::vector<LoggedCall>& calls, std::size_t mark)
{
    std::vector<std::string> out;
    for (std::size_t i = mark; i < calls.size(); ++i)
        if (calls[i].name == "SetStream" && calls[i].Arg("id") == kInputOneId)
            out.push_back(calls[i].Arg("outputBounds"));
    return out;
}

// The window fills GPU output 0. The keys move and resize it by a pixel and
// bring it back; Enter switches its border there and back, and each time the
// outer rectangle stays output 0's (a window manager's frame comes out of the
// inside), so the stream is never sent to the outputs beside it.
TEST_P(StreamWindowKeysTest, ArrowsMoveShiftArrowsResizeAndEnterSwitchesTheBorderKeepingTheOuterRectangle)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(WindowManager()));
    TopWindow window;
    const Geometry output = kOutputZero;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, output.x, output.y, output.width, output.height, &window));
    Geometry got;
    ASSERT_TRUE(Becomes(window, output, &got)) << got.Text();
    ASSERT_EQ(Decorations(window), 0u) << "the borderless form first";
    ASSERT_NO_FATAL_FAILURE(FocusByClick(window));
    // The click did not move it.
    ASSERT_TRUE(Becomes(window, output, &got)) << got.Text();

    // Each key from where the one before left the window.
    const struct {
        const char* key;
        Geometry after;
    } steps[] = {
        {"Right", {1, 0, 1920, 1080}},      {"Down", {1, 1, 1920, 1080}}, {"shift+Left", {1, 1, 1919, 1080}},
        {"shift+Down", {1, 1, 1919, 1081}}, {"Left", {0, 1, 1919, 1081}}, {"Up", {0, 0, 1919, 1081}},
        {"shift+Up", {0, 0, 1919, 1080}},   {"shift+Right", output},
    };
    for (const auto& step : steps) {
        Keys(step.key);
        EXPECT_TRUE(Becomes(window, step.after, &got)) << step.key << ": " << got.Text();
    }
    // Back on output 0 alone, as the binding has it.
    std::vector<std::string> sent;
    ASSERT_TRUE(WaitFor(
        [&] {
            sent = SentBounds(run.WallLog(), 0);
            return !sent.empty() && sent.back() == kOutputZeroBounds;
        },
        5s))
        << ::testing::PrintToString(sent);
    const std::size_t mark = run.WallLog().size();

    // Enter gives it the bordered form: a title and a frame (the window
    // manager draws them when one runs) within the same outer rectangle.
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) != 0; }, 5s))
        << Shell("xprop -id " + std::to_string(window.id) + " _MOTIF_WM_HINTS");
    EXPECT_TRUE(Settles(window, output, &got)) << "bordered, with its frame: " << got.Text();
    const Geometry inside = XwininfoGeometry(window.id);
    if (WindowManager()) {
        EXPECT_TRUE(inside.x >= output.x && inside.y > output.y && inside.width < output.width &&
                    inside.height < output.height && inside.x + inside.width <= output.x + output.width &&
                    inside.y + inside.height <= output.y + output.height)
            << "the inside " << inside.Text() << " is not within the frame";
    } else {
        EXPECT_EQ(inside, output) << inside.Text();
    }

    // The window keeps the keys in its new form: Enter again, borderless
    // again, the whole outer rectangle its inside.
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return Decorations(window) == 0; }, 5s))
        << "the second Enter kept the border; the focus is on " << Shell("xdotool getwindowfocus");
    EXPECT_TRUE(Settles(window, output, &got)) << "borderless again: " << got.Text();
    EXPECT_TRUE(Becomes(window, output, &got)) << "its inside: " << got.Text();

    // One step onto output 1: once it is sent, everything sent since the
    // first Enter was output 0 alone.
    std::this_thread::sleep_for(kPastDoubleClick);
    ASSERT_NO_FATAL_FAILURE(FocusByClick(window));
    Keys("Right");
    EXPECT_TRUE(WaitFor(
        [&] {
            sent = SentBounds(run.WallLog(), mark);
            return !sent.empty() && sent.back() == kOutputsZeroAndOneBounds;
        },
        5s))
        << ::testing::PrintToString(sent);
    for (std::size_t i = 0; i + 1 < sent.size(); ++i)
        EXPECT_EQ(sent[i], kOutputZeroBounds) << "sent " << i << " of " << ::testing::PrintToString(sent);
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
