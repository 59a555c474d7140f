#pragma once
// What the end-to-end tests of an operator's work share: the program started
// on a display of the test's own (with or without a window manager), so that
// real keys, clicks and drags sent through the X server (xdotool) reach it
// alone; looks at the screen (import, xwininfo, xprop); and the steps that
// open the create panel and a stream window through it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "X11Windows.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/PrivateDisplay.h"
#include "wallsim/ColourAdjust.h"
#include "wallsim/TestPattern.h"

extern const char* const kMainTitle;

// The command's standard output.
std::string Shell(const std::string& command);
// Runs xdotool with the arguments; false when it failed.
bool Xdotool(const std::string& arguments);
// Clicks at (x, y) with xdotool's click arguments ("click 1", "click --repeat 2 1"...).
// xdotool's synchronous move waits some 15 s for a move that never comes when
// the pointer already stands there, so it is moved only when it does not.
bool ClickAt(int x, int y, const std::string& click = "click 1");
// Moves the pointer from (fromX, fromY) to (x, y) in small steps, as a hand does.
void MovePointerInSteps(int fromX, int fromY, int x, int y);

// An 8-bit RGB picture, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool Ok() const { return width > 0 && height > 0; }
    PatternColour At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return PatternColour{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};
// A binary PPM (P6) of 8 bits per sample, as ImageMagick writes it with -depth 8.
Picture ReadPpm(const std::string& path);
// What the screen shows of a window.
Picture Capture(unsigned long window);
// The top-left corner of the first place where the picture holds needle.
bool Find(const Picture& haystack, const Picture& needle, int* x, int* y);

// An input of the simulated wall: its index in the create panel's choice,
// its stream id and its size.
struct WallInput {
    int index = 0;
    std::int32_t id = 0, width = 0, height = 0;
};
// Compares a grid of window pixels, away from the label and the mark band that
// the wall draws over the picture, with the input's whole pattern in the
// colours of the settings; the first pixel that differs in mismatch.
bool ShowsInput(const Picture& shown, const WallInput& input, const ColourSettings& colour, std::string* mismatch);

// What xwininfo reports of a window's place and size.
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(const Geometry& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    std::string Text() const;
};
Geometry XwininfoGeometry(unsigned long window);

// Polls until the condition holds; its last value.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class OperatorTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program (the normal form of the create panel, where size and
    // position are typed) and waits for its main window; a window manager
    // first when asked.
    void StartProgram(bool withWindowManager);
    // Starts the program with the options and no stored settings (the create
    // panel's easy form) and waits for its main window.
    void StartWith(const ProgramOptions& options);
    // A click on the main menu's "Create windows"; the create panel shown and
    // the main window focused.
    void OpenCreatePanel();
    // From the main menu: "Create windows", the form filled by keyboard, "Add
    // window"; waits for the new stream window "Input <input>".
    void AddStreamWindow(int input, int left, int top, int width, int height, TopWindow* added);
    // Clicks the lowest light button of the dark main window: the "Back"
    // button that every panel has alone in its last row.
    void ClickBackButton();
    // Closes the main window and expects a clean end.
    void CloseProgram();
    // The operator types on in the main window: it has the keyboard focus,
    // and the arrows (which move a focused stream window) move no window of
    // the program. The arrows move the main window's focus between controls.
    void ExpectArrowsMoveNoWindow();

    // Polls the program's shown windows until one has the title; each window
    // seen on the way is kept in seen when it is given.
    bool WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, TopWindow* found,
                       std::vector<TopWindow>* seen = nullptr);
    // Where a shown window of the program stands with its window manager's
    // frame, as the window manager sees it; unset when it is not shown.
    Geometry OuterGeometry(const TopWindow& window);
    // The program's shown windows of the title.
    std::vector<TopWindow> ShownWindows(const std::string& title);
    // Keys typed into the focused window, one xdotool key call each.
    static void Keys(const std::string& keys, int times = 1);
    static void Type(int value);
    std::string Report();

    // The display first: the program, xdotool and the screen reader all use it.
    PrivateDisplay display;
    EnvironmentGuard environment;
    bool displaySet = UseDisplay();
    ProgramRun run;
    X11Windows screen;
    TopWindow main;
    // The windows seen while the program started, before its main window.
    std::vector<TopWindow> seenAtStart;

private:
    bool UseDisplay();
};

// An operator test that runs twice: with no window manager, and under one
// (TestWindowManager(): openbox, or the manager PANOPLY_TEST_WINDOW_MANAGER
// names). Window managers differ in how they stack, frame and move windows.
class OperatorTestUnderManagers : public OperatorTest, public ::testing::WithParamInterface<bool> {
protected:
    bool WindowManager() const { return GetParam(); }
    // Starts the window manager when this run has one, then the program.
    void StartUnderManager(const ProgramOptions& options);
};

// "WithWindowManager" or "WithoutWindowManager": ctest runs the former under
// each window manager the suite covers.
std::string WindowManagerParamName(const ::testing::TestParamInfo<bool>& info);

#define INSTANTIATE_UNDER_MANAGERS(suite) \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(false, true), WindowManagerParamName)
