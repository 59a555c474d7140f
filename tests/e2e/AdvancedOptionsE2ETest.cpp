// An operator tunes an input from its stream window: a window added from the
// easy form of the create panel, a right click on it, "Advanced Options" from
// its menu, a new brightness typed into the advanced panel and Apply pressed
// with Enter. The wall must hear of it and paint the window brighter. The
// program runs on a display of the test's own, so the keys reach it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "X11Windows.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TempDir.h"
#include "wallsim/ColourAdjust.h"
#include "wallsim/TestPattern.h"
#include "wallsim/WindowLayout.h"

namespace {

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";
// Input 0 of the simulated wall's default wall: stream id 101, 1920 x 1080, progressive.
constexpr std::int32_t kInputId = 101;
constexpr std::int32_t kInputWidth = 1920;
constexpr std::int32_t kInputHeight = 1080;
constexpr int kBrightness = 80;

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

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

Picture ReadPpm(const std::string& path)
{
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (!in || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return Picture();
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return in ? picture : Picture();
}

Picture Capture(unsigned long window)
{
    TempDir folder;
    const std::string file = folder.File("window.ppm");
    Shell("import -window " + std::to_string(window) + " -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

bool Find(const Picture& haystack, const Picture& needle, int* x, int* y)
{
    for (int top = 0; top + needle.height <= haystack.height; ++top)
        for (int left = 0; left + needle.width <= haystack.width; ++left) {
            bool same = true;
            for (int ny = 0; ny < needle.height && same; ++ny)
                for (int nx = 0; nx < needle.width && same; ++nx)
                    same = haystack.At(left + nx, top + ny) == needle.At(nx, ny);
            if (same) {
                *x = left;
                *y = top;
                return true;
            }
        }
    return false;
}

// Compares a grid of window pixels away from the wall's label and mark band
// with the input's whole pattern in the colours of the settings.
bool ShowsPattern(const Picture& shown, const ColourSettings& colour, std::string* mismatch)
{
    if (!shown.Ok())
        return false;
    const layout::Box source = {0, 0, kInputWidth, kInputHeight};
    const std::string label = layout::LabelText(kInputId, 0, 0);
    const layout::Box labelBox = layout::LabelBox(shown.width, shown.height, static_cast<int>(label.size()));
    const layout::Box band = layout::MarkBand(shown.width, shown.height);
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
            const int x = shown.width * gx / 8 + 3;
            const int y = shown.height * gy / 8 + 3;
            if (labelBox.Contains(x, y) || band.Contains(x, y))
                continue;
            const layout::SourcePoint point = layout::WindowToSource(0, source, shown.width, shown.height, x, y);
            const PatternColour want =
                AdjustColour(TestPatternPixel(kInputId, kInputWidth, kInputHeight, point.x, point.y), colour);
            const PatternColour got = shown.At(x, y);
            if (got != want) {
                std::ostringstream text;
                text << "pixel " << x << "," << y << " is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                     << ", want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
                *mismatch = text.str();
                return false;
            }
        }
    return true;
}

class AdvancedOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Ok()) << display.Error();
        ASSERT_TRUE(screen.Ok()) << "cannot connect to " << display.Name();
    }

    bool WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, TopWindow* found)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        do {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title == title) {
                    *found = w;
                    return true;
                }
            std::this_thread::sleep_for(20ms);
        } while (run.Running() && std::chrono::steady_clock::now() < until);
        return false;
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

    static void Keys(const std::string& keys, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Shell("xdotool key --delay 30 " + keys);
        std::this_thread::sleep_for(100ms);
    }

    // The wall's calls from index from on, without the polling of the binding's threads.
    std::vector<LoggedCall> CallsSince(std::size_t from) const { return CallsWithoutPolling(run.WallLog(), from); }

    std::string Report()
    {
        return "program: " + run.WaitForExit(0ms).Describe() + "\nits windows:\n" +
               DescribeWindows(screen.WindowsOf(run.Pid())) + "stderr:\n" + run.Stderr();
    }

    PrivateDisplay display;
    EnvironmentGuard environment;
    bool displaySet = UseDisplay();
    ProgramRun run;
    X11Windows screen;

private:
    bool UseDisplay()
    {
        environment.Set("DISPLAY", display.Name());
        return display.Ok();
    }
};

TEST_F(AdvancedOptionsTest, OperatorBrightensAnInputFromItsWindowsMenu)
{
    std::string error;
    ASSERT_TRUE(run.Start(ProgramOptions(), &error)) << error;
    TopWindow main;
    ASSERT_TRUE(WaitForWindow(kMainTitle, 20s, &main)) << Report();

    // "Create windows" opens the easy form, whose "Add window" Enter presses:
    // a window of input 0 at the desktop's top-left corner.
    const Picture createButton = [&] {
        TempDir folder;
        Shell("convert '" + run.WorkDir() + "/create.png' -depth 8 ppm:" + folder.File("create.ppm"));
        return ReadPpm(folder.File("create.ppm"));
    }();
    ASSERT_TRUE(createButton.Ok());
    int buttonX = 0, buttonY = 0;
    ASSERT_TRUE(WaitFor([&] { return Find(Capture(main.id), createButton, &buttonX, &buttonY); }, 10s))
        << "no Create button on the main window; " << Report();
    Shell("xdotool mousemove --sync " + std::to_string(main.x + buttonX + createButton.width / 2) + " " +
          std::to_string(main.y + buttonY + createButton.height / 2) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return !Find(Capture(main.id), createButton, &buttonX, &buttonY); }, 5s))
        << "the main menu is still shown; " << Report();
    Shell("xdotool windowfocus --sync " + std::to_string(main.id));
    Keys("Return");
    TopWindow stream;
    ASSERT_TRUE(WaitForWindow("Input 0", 10s, &stream)) << Report();
    std::string mismatch = "nothing captured";
    ASSERT_TRUE(WaitFor([&] { return ShowsPattern(Capture(stream.id), ColourSettings(), &mismatch); }, 5s))
        << mismatch;

    // The window's menu: its first item is "Advanced Options".
    std::size_t mark = run.WallLog().size();
    Shell("xdotool mousemove --sync " + std::to_string(stream.x + stream.width / 2) + " " +
          std::to_string(stream.y + stream.height / 2) + " click 3");
    std::this_thread::sleep_for(500ms);
    Keys("Down");
    Keys("Return");
    // The panel's fill reads the input's calibration from the library.
    ASSERT_TRUE(WaitFor([&] { return !CallsNamed(CallsSince(mark), "GetStreamCaptureStartOffsets").empty(); }, 5s))
        << "the advanced panel was not filled; " << Report();

    // From the panel's first field (the crop's left edge) to the brightness:
    // the crop, frame rate, prescale, rotation, detection and colour
    // decimation (deinterlacing is off for a progressive input).
    Shell("xdotool windowfocus --sync " + std::to_string(main.id));
    Keys("Tab");
    Keys("Tab", 10);
    Keys("ctrl+a");
    Shell("xdotool type --delay 30 " + std::to_string(kBrightness));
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
    EXPECT_EQ(apply.Num("id"), kInputId);
    EXPECT_EQ(apply.Num("brightness"), kBrightness) << apply.line;

    // The wall paints the input brighter.
    ColourSettings brighter;
    brighter.brightness = kBrightness;
    mismatch = "nothing captured";
    EXPECT_TRUE(WaitFor([&] { return ShowsPattern(Capture(stream.id), brighter, &mismatch); }, 5s)) << mismatch;

    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    const ProgramEnd end = run.WaitForExit(20s);
    EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
}

}  // namespace
