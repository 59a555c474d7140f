// An operator nudges a stream window with the keyboard: the window focused,
// the arrows move it by a pixel, Shift with an arrow resizes it, Enter switches
// its border. Real key presses through the X server, with and without a
// window manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;

class StreamWindowKeysTest : public OperatorTest, public ::testing::WithParamInterface<bool> {
protected:
    bool WindowManager() const { return GetParam(); }

    // The operator clicks the window, as one does to give it the keyboard; a
    // click without a window manager focuses nothing, so the server is told.
    void FocusByClick(const TopWindow& window)
    {
        const Geometry g = XwininfoGeometry(window.id);
        ASSERT_TRUE(Xdotool("mousemove --sync " + std::to_string(g.x + g.width / 2) + " " +
                            std::to_string(g.y + g.height / 2) + " click 1"));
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
    CloseProgram();
}

INSTANTIATE_TEST_SUITE_P(, StreamWindowKeysTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

}  // namespace
