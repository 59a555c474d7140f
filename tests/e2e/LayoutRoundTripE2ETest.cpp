// An operator saves the windows on the wall as a layout and brings them back:
// two windows opened from the create panel, "Save layout" with a typed name,
// every window closed, then "Restore layout" and "Load". The same inputs must
// stand where they stood. Clicks and keys go through the X server, on a display
// of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "ScreenPictures.h"
#include "X11Windows.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/PrivateDisplay.h"

namespace {

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";
const char* const kNormalForm = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
const char* const kLayoutName = "Evening";

// Two windows of the simulated wall's default inputs 1 and 2 (ids 102 and
// 205), clear of the centred main window.
struct PlannedWindow {
    int input;
    int id;
    int left, top, width, height;
};
const PlannedWindow kWindows[] = {{1, 102, 100, 200, 640, 480}, {2, 205, 2400, 150, 500, 400}};

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(const Geometry& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

int Field(const std::string& info, const std::string& key)
{
    const std::size_t at = info.find(key);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
}

Geometry XwininfoGeometry(unsigned long window)
{
    const std::string info = ShellOutput("xwininfo -id " + std::to_string(window) + " 2>&1");
    return Geometry{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                    Field(info, "Width:"), Field(info, "Height:")};
}

class LayoutRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Ok()) << display.Error();
        ASSERT_TRUE(screen.Ok()) << "cannot connect to " << display.Name();
    }

    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until)
                return condition();
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    // The program's shown windows of that title.
    std::vector<TopWindow> Shown(const std::string& title)
    {
        std::vector<TopWindow> found;
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            if (w.title == title)
                found.push_back(w);
        return found;
    }

    bool WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, TopWindow* found)
    {
        return WaitFor(
            [&] {
                const std::vector<TopWindow> windows = Shown(title);
                if (windows.empty())
                    return false;
                *found = windows.front();
                return true;
            },
            timeout);
    }

    static void Keys(const std::string& keys, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ShellOutput("xdotool key --delay 30 " + keys);
        std::this_thread::sleep_for(100ms);
    }
    // Shift held down once over all the Tabs: a shift+Tab per key call can
    // lose its shift on a loaded machine.
    static void BackTabs(int times)
    {
        std::string command = "xdotool keydown --delay 30 shift";
        for (int i = 0; i < times; ++i)
            command += " key --delay 30 Tab";
        ShellOutput(command + " keyup --delay 30 shift");
        std::this_thread::sleep_for(100ms);
    }
    static void Type(const std::string& text) { ShellOutput("xdotool type --delay 30 '" + text + "'"); }
    static void Focus(unsigned long window)
    {
        ShellOutput("xdotool windowfocus --sync " + std::to_string(window));
    }

    // Clicks the main menu's button that shows the picture file of the working folder.
    void ClickMenuButton(const std::string& picture)
    {
        const ScreenPicture button = ReadPictureFile(run.WorkDir() + "/" + picture);
        ASSERT_TRUE(button.Ok()) << picture;
        // Out of the way first: the tool tip of the last button clicked would cover the others.
        ShellOutput("xdotool mousemove --sync " + std::to_string(screen.ScreenWidth() - 10) + " " +
                    std::to_string(screen.ScreenHeight() - 10));
        int x = 0, y = 0;
        ASSERT_TRUE(WaitFor([&] { return FindPicture(CaptureWindow(main.id), button, &x, &y); }, 10s))
            << "no " << picture << " button on the main window; " << Report();
        ShellOutput("xdotool mousemove --sync " + std::to_string(main.x + x + button.width / 2) + " " +
                    std::to_string(main.y + y + button.height / 2) + " click 1");
        ASSERT_TRUE(WaitFor([&] { return !FindPicture(CaptureWindow(main.id), button, &x, &y); }, 5s))
            << "the main menu is still shown after a click on " << picture << "; " << Report();
    }

    // Clicks the lowest light button of the dark main window: the "Back" button
    // that every panel has alone in its last row.
    void ClickBackButton()
    {
        const ScreenPicture shown = CaptureWindow(main.id);
        ASSERT_TRUE(shown.Ok());
        const auto light = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * shown.width + x) * 3;
            return shown.rgb[i] > 200 && shown.rgb[i + 1] > 200 && shown.rgb[i + 2] > 200;
        };
        int left = shown.width, right = -1, top = -1, bottom = -1;
        for (int y = shown.height - 1; y >= 0; --y) {
            bool any = false;
            for (int x = 0; x < shown.width; ++x)
                if (light(x, y)) {
                    any = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            if (any && bottom < 0)
                bottom = y;
            if (any)
                top = y;
            else if (bottom >= 0)
                break;  // the row above the button
        }
        ASSERT_GE(bottom, 0) << "no button at the bottom of the main window; " << Report();
        ShellOutput("xdotool mousemove --sync " + std::to_string(main.x + (left + right) / 2) + " " +
                    std::to_string(main.y + (top + bottom) / 2) + " click 1");
    }

    // Answers the message box of that caption with Return.
    void ConfirmBox(const std::string& caption)
    {
        TopWindow box;
        ASSERT_TRUE(WaitForWindow(caption, 10s, &box)) << "no box \"" << caption << "\"; " << Report();
        Focus(box.id);
        Keys("Return");
        ASSERT_TRUE(WaitFor([&] { return Shown(caption).empty(); }, 5s)) << "the box stays; " << Report();
    }

    std::string Report()
    {
        return "program: " + run.WaitForExit(0ms).Describe() + "\nits windows:\n" +
               DescribeWindows(screen.WindowsOf(run.Pid())) + "stderr:\n" + run.Stderr();
    }

    // The ids that AttachStream was called with from the call with index `from` on.
    std::vector<std::string> AttachedIds(std::size_t from)
    {
        std::vector<std::string> ids;
        const std::vector<LoggedCall> calls = run.WallLog();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == "AttachStream")
                ids.push_back(calls[i].Arg("id"));
        return ids;
    }

    PrivateDisplay display;
    EnvironmentGuard environment;
    bool displaySet = UseDisplay();
    ProgramRun run;
    X11Windows screen;
    TopWindow main;

private:
    bool UseDisplay()
    {
        environment.Set("DISPLAY", display.Name());
        return display.Ok();
    }
};

TEST_F(LayoutRoundTripTest, OperatorSavesClosesAndRestoresTheSameWindows)
{
    std::filesystem::create_directories(std::filesystem::path(run.UserRegistryPath()).parent_path());
    std::ofstream(run.UserRegistryPath(), std::ios::binary) << kNormalForm;
    std::string error;
    ASSERT_TRUE(run.Start(ProgramOptions(), &error)) << error;
    ASSERT_TRUE(WaitForWindow(kMainTitle, 20s, &main)) << Report();

    // The create panel, normal form, by keyboard from the clicked button: the
    // form switch, the input choice, the description and its two buttons,
    // left, top, width and height, the four source spins, "Add window". For
    // the second window the same way back to the input choice.
    ClickMenuButton("create.png");
    Focus(main.id);
    Keys("Tab", 2);
    for (std::size_t w = 0; w < std::size(kWindows); ++w) {
        const PlannedWindow& planned = kWindows[w];
        if (w > 0)
            BackTabs(12);
        Keys("Down", w == 0 ? planned.input : planned.input - kWindows[w - 1].input);
        Keys("Tab", 4);
        for (int value : {planned.left, planned.top, planned.width, planned.height}) {
            Type(std::to_string(value));
            Keys("Tab");
        }
        Keys("Tab", 4);
        Keys("Return");
        TopWindow added;
        ASSERT_TRUE(WaitForWindow("Input " + std::to_string(planned.input), 10s, &added)) << Report();
        Focus(main.id);
    }
    std::map<std::string, Geometry> before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before.clear();
            for (const PlannedWindow& planned : kWindows)
                for (const TopWindow& w : Shown("Input " + std::to_string(planned.input)))
                    before[w.title] = XwininfoGeometry(w.id);
            return before.size() == 2 &&
                   before["Input 1"] == Geometry{kWindows[0].left, kWindows[0].top, kWindows[0].width,
                                                 kWindows[0].height} &&
                   before["Input 2"] == Geometry{kWindows[1].left, kWindows[1].top, kWindows[1].width,
                                                 kWindows[1].height};
        },
        5s))
        << "the windows do not stand where typed; " << Report();

    // Back to the main menu with the panel's "Back" button.
    ClickBackButton();
    ClickMenuButton("save.png");
    Focus(main.id);
    Keys("Tab");
    Type(kLayoutName);
    Keys("Return");
    ConfirmBox("Save layout");
    const std::string file = run.DataDir() + "/Kestrova/Panoply-Manager/Layouts/" + kLayoutName + ".sav";
    ASSERT_TRUE(FileExists(file)) << Report();

    // Every window closed, as the window manager's close does.
    for (const PlannedWindow& planned : kWindows)
        for (const TopWindow& w : Shown("Input " + std::to_string(planned.input)))
            screen.SendDeleteWindow(w.id);
    ASSERT_TRUE(WaitFor([&] { return Shown("Input 1").empty() && Shown("Input 2").empty(); }, 5s)) << Report();

    // The restore panel lists the layout, selected; Load brings the windows back.
    const std::size_t mark = run.WallLog().size();
    ClickMenuButton("restore.png");
    Focus(main.id);
    Keys("Tab", 2);
    Keys("Return");
    std::map<std::string, Geometry> after;
    EXPECT_TRUE(WaitFor(
        [&] {
            after.clear();
            for (const PlannedWindow& planned : kWindows)
                for (const TopWindow& w : Shown("Input " + std::to_string(planned.input)))
                    after[w.title] = XwininfoGeometry(w.id);
            return after == before;
        },
        10s))
        << "the restored windows differ; " << Report();
    EXPECT_EQ(AttachedIds(mark), (std::vector<std::string>{"102", "205"}));

    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    const ProgramEnd end = run.WaitForExit(20s);
    EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
}

}  // namespace
