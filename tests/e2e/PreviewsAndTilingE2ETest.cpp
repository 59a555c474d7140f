// An operator works the create panel's easy form by keyboard: "Add preview",
// then F5 on the preview fetches a new picture (Ctrl+F5 does not) and a right
// click opens its menu, where "Change preview dimension" asks for the width
// and the height; "Windows for all inputs" tiles a window per usable input
// over GPU output 0, and "Identify GPU outputs" lays a window over every
// output until a click on one. The program runs on a display of the test's
// own, so keys and clicks reach it alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

const char* const kPreviewTitle = "Preview on Input 0";
// Input 0 of the simulated wall's default wall.
constexpr std::int32_t kInputId = 101;

// The preview shows the input's pattern scaled to the window: read in the
// middle of each colour bar, below the id stripe.
bool ShowsPattern(const Picture& shown)
{
    if (!shown.Ok())
        return false;
    for (int bar = 0; bar < 8; ++bar) {
        const int x = (2 * bar + 1) * shown.width / 16;
        const int y = shown.height * 3 / 4;
        if (shown.At(x, y) != TestPatternPixel(kInputId, shown.width, shown.height, x, y))
            return false;
    }
    return true;
}

class PreviewsAndTilingTest : public OperatorTestUnderManagers {
protected:
    // Copies of the preview surface into a buffer so far (byte-count questions not counted).
    std::size_t Fetches() const
    {
        std::size_t fetches = 0;
        for (const LoggedCall& call : CallsNamed(run.WallLog(), "LockPreviewSurface"))
            fetches += call.Arg("buffer") == "out" ? 1 : 0;
        return fetches;
    }

    // Starts the program and opens the create panel's easy form with a click
    // on "Create windows".
    void OpenEasyForm()
    {
        ASSERT_NO_FATAL_FAILURE(StartUnderManager(ProgramOptions()));
        ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    }
};

TEST_P(PreviewsAndTilingTest, OperatorAddsAPreviewRefreshesItWithF5AndResizesTheSurfaceFromItsMenu)
{
    // The easy form, as the program starts without a stored choice.
    ASSERT_NO_FATAL_FAILURE(OpenEasyForm());

    // From the clicked button: the form switch, the input (input 0 stays
    // chosen), frame rate, picture size, "Add window", then "Add preview".
    Keys("Tab", 6);
    Keys("Return");

    TopWindow preview;
    ASSERT_TRUE(WaitForWindow(kPreviewTitle, 10s, &preview)) << Report();
    EXPECT_TRUE(WaitFor([&] { return ShowsPattern(Capture(preview.id)); }, 5s)) << "no picture of input 0";
    EXPECT_EQ(Fetches(), 1u);

    // F5 fetches a new picture; with Ctrl held it does not.
    Xdotool("windowfocus --sync " + std::to_string(preview.id));
    Keys("F5");
    EXPECT_TRUE(WaitFor([&] { return Fetches() == 2; }, 5s)) << Fetches() << " fetches; " << Report();
    Keys("ctrl+F5");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Fetches(), 2u);

    // A right click opens the menu; its second item asks for the surface's size.
    ClickAt(preview.x + preview.width / 2, preview.y + preview.height / 2, "click 3");
    std::this_thread::sleep_for(400ms);
    Keys("Down", 2);
    Keys("Return");
    TopWindow prompt;
    ASSERT_TRUE(WaitForWindow("Preview Surface Width", 5s, &prompt)) << Report();
    Xdotool("windowfocus --sync " + std::to_string(prompt.id));
    Keys("ctrl+a");
    Type(640);
    Keys("Return");
    ASSERT_TRUE(WaitForWindow("Preview Surface Height", 5s, &prompt)) << Report();
    Xdotool("windowfocus --sync " + std::to_string(prompt.id));
    Keys("ctrl+a");
    Type(480);
    Keys("Return");

    std::vector<LoggedCall> created;
    EXPECT_TRUE(WaitFor(
        [&] {
            created = CallsNamed(run.WallLog(), "CreatePreviewSurface");
            return created.size() == 2;  // start-up's, then the operator's
        },
        5s))
        << Report();
    if (created.size() == 2) {
        EXPECT_EQ(created[1].Num("width"), 640);
        EXPECT_EQ(created[1].Num("height"), 480);
    }
    EXPECT_TRUE(WaitFor([&] { return Fetches() == 3; }, 5s)) << "the new surface is fetched at once";
    EXPECT_TRUE(WaitFor([&] { return ShowsPattern(Capture(preview.id)); }, 5s));
    CloseProgram();
}

TEST_P(PreviewsAndTilingTest, OperatorTilesEveryInputOverOutputZeroThenIdentifiesTheOutputs)
{
    ASSERT_NO_FATAL_FAILURE(OpenEasyForm());
    // Past "Add preview": "Windows for all inputs".
    Keys("Tab", 7);
    Keys("Return");

    // One window per usable input (the wall's graphics and live video inputs),
    // 400 x 300, at most four to a row of the 1920 wide output. The windows
    // show before the program ends the code section around them: the wait
    // covers both.
    std::vector<TopWindow> tiled;
    EXPECT_TRUE(WaitFor(
        [&] {
            tiled.clear();
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title.rfind("Input ", 0) == 0)
                    tiled.push_back(w);
            const std::vector<std::string> calls = CallNames(run.WallLog());
            const auto lastOf = [&](const char* name) {
                return std::find(calls.rbegin(), calls.rend(), name) - calls.rbegin();
            };
            return !tiled.empty() &&
                   tiled.size() == static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "AttachStream")) &&
                   lastOf("EndCodeSection") < lastOf("BeginCodeSection");
        },
        10s))
        << Report();
    EXPECT_GE(tiled.size(), 2u);
    for (const TopWindow& w : tiled) {
        EXPECT_EQ(w.width, 400) << w.title;
        EXPECT_EQ(w.height, 300) << w.title;
        EXPECT_EQ(w.x % 400, 0) << w.title;
        EXPECT_LT(w.x, 1600) << w.title;
        EXPECT_EQ(w.y % 300, 0) << w.title;
    }
    const std::vector<LoggedCall> log = run.WallLog();
    const std::vector<std::string> names = CallNames(log);
    std::size_t begin = 0, end = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "BeginCodeSection")
            begin = i;
        if (names[i] == "EndCodeSection")
            end = i;
    }
    EXPECT_LT(begin, end);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "AttachStream") {
            EXPECT_GT(i, begin);
            EXPECT_LT(i, end);
        }

    // The main window kept the keys on the button: the next one identifies,
    // and a second Enter there lays a second set over the first.
    Keys("Tab");
    std::vector<TopWindow> identify;
    for (std::size_t set = 1; set <= 2; ++set) {
        Keys("Return");
        EXPECT_TRUE(WaitFor(
            [&] {
                identify.clear();
                for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                    if (w.title.rfind(" GPU ", 0) == 0)
                        identify.push_back(w);
                return identify.size() == 4 * set;
            },
            10s))
            << "set " << set << "; " << Report();
    }
    for (const TopWindow& w : identify) {
        EXPECT_EQ(w.width, 1920) << w.title;
        EXPECT_EQ(w.height, 1080) << w.title;
    }
    // A click on any of them closes them all.
    if (!identify.empty()) {
        ClickAt(identify[0].x + 960, identify[0].y + 700);
        EXPECT_TRUE(WaitFor(
            [&] {
                for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                    if (w.title.rfind(" GPU ", 0) == 0)
                        return false;
                return true;
            },
            5s))
            << Report();
    }

    // Back in the main window (the click went to an identify window): two
    // buttons back, "Add preview", twice; the previews leave the keys there.
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    Keys("shift+Tab", 2);
    for (std::size_t previews = 1; previews <= 2; ++previews) {
        Keys("Return");
        EXPECT_TRUE(WaitFor([&] { return ShownWindows(kPreviewTitle).size() == previews; }, 10s))
            << "Enter number " << previews << " on \"Add preview\"; " << Report();
    }
    ExpectArrowsMoveNoWindow();
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(PreviewsAndTilingTest);

}  // namespace
