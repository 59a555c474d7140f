// An operator puts one stream window on the wall: a click on "Create windows"
// in the main menu, then the keyboard through the normal form of the create
// panel (input, left, top, width, height) and "Add window". The new window
// must stand where the panel said and show that input's test pattern. The
// program runs on a display of the test's own, so the keys reach it alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "wallsim/TestPattern.h"
#include "wallsim/WindowLayout.h"

namespace {

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";
const char* const kNormalForm = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";

// Input 1 of the simulated wall's default wall: stream id 102, 1280 x 1024.
constexpr int kInput = 1;
constexpr std::int32_t kInputId = 102;
constexpr std::int32_t kInputWidth = 1280;
constexpr std::int32_t kInputHeight = 1024;
// Where the operator puts its window: clear of the centred main window.
constexpr int kLeft = 100, kTop = 200, kWidth = 640, kHeight = 480;

// The command's standard output.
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

// What the screen shows of a window.
Picture Capture(unsigned long window)
{
    TempDir folder;
    const std::string file = folder.File("window.ppm");
    Shell("import -window " + std::to_string(window) + " -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

// The top-left corner of the first place where the picture holds needle.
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

// What xwininfo reports of a window's place and size.
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

int Field(const std::string& info, const std::string& key)
{
    const std::size_t at = info.find(key);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
}

Geometry XwininfoGeometry(unsigned long window)
{
    const std::string info = Shell("xwininfo -id " + std::to_string(window) + " 2>&1");
    return Geometry{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"),
                    Field(info, "Width:"), Field(info, "Height:")};
}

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

class CreateWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Ok()) << display.Error();
        ASSERT_TRUE(screen.Ok()) << "cannot connect to " << display.Name();
    }

    // Polls the program's shown windows until one has the title.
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

    // Polls until the condition holds; its last value.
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

    // Keys typed into the focused window, one xdotool key call each.
    static void Keys(const std::string& keys, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Shell("xdotool key --delay 30 " + keys);
        std::this_thread::sleep_for(100ms);
    }
    static void Type(int value) { Shell("xdotool type --delay 30 " + std::to_string(value)); }

    std::string Report()
    {
        return "program: " + run.WaitForExit(0ms).Describe() + "\nits windows:\n" +
               DescribeWindows(screen.WindowsOf(run.Pid())) + "stderr:\n" + run.Stderr();
    }

    // The display first: the program, xdotool and the screen reader all use it.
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

TEST_F(CreateWindowTest, OperatorAddsAWindowThatStandsWhereTypedAndShowsItsInput)
{
    // The normal form, where size and position are typed.
    std::filesystem::create_directories(std::filesystem::path(run.UserRegistryPath()).parent_path());
    std::ofstream(run.UserRegistryPath(), std::ios::binary) << kNormalForm;
    std::string error;
    ASSERT_TRUE(run.Start(ProgramOptions(), &error)) << error;
    TopWindow main;
    ASSERT_TRUE(WaitForWindow(kMainTitle, 20s, &main)) << Report();

    // The main menu's "Create windows" button shows create.png: find it on the screen.
    const Picture createButton = [&] {
        TempDir folder;
        Shell("convert '" + run.WorkDir() + "/create.png' -depth 8 ppm:" + folder.File("create.ppm"));
        return ReadPpm(folder.File("create.ppm"));
    }();
    ASSERT_TRUE(createButton.Ok());
    int buttonX = 0, buttonY = 0;
    ASSERT_TRUE(WaitFor([&] { return Find(Capture(main.id), createButton, &buttonX, &buttonY); }, 10s))
        << "no Create button on the main window; " << Report();
    const int clickX = main.x + buttonX + createButton.width / 2;
    const int clickY = main.y + buttonY + createButton.height / 2;
    Shell("xdotool mousemove --sync " + std::to_string(clickX) + " " + std::to_string(clickY) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return !Find(Capture(main.id), createButton, &buttonX, &buttonY); }, 5s))
        << "the main menu is still shown; " << Report();

    // The form, by keyboard from the clicked button: the form switch, the
    // input choice (one down: input 1), the description with its two buttons,
    // then left, top, width and height; the four source spins stay 0 (the
    // whole input); then "Add window".
    Shell("xdotool windowfocus --sync " + std::to_string(main.id));
    Keys("Tab", 2);
    Keys("Down");
    Keys("Tab", 4);
    for (int value : {kLeft, kTop, kWidth, kHeight}) {
        Type(value);
        Keys("Tab");
    }
    Keys("Tab", 4);
    Keys("Return");

    TopWindow added;
    ASSERT_TRUE(WaitForWindow("Input 1", 10s, &added)) << Report();
    Geometry geometry;
    EXPECT_TRUE(WaitFor(
        [&] {
            geometry = XwininfoGeometry(added.id);
            return geometry.x == kLeft && geometry.y == kTop && geometry.width == kWidth && geometry.height == kHeight;
        },
        5s))
        << "xwininfo: " << geometry.width << "x" << geometry.height << "+" << geometry.x << "+" << geometry.y;

    // The wall paints the input into it.
    std::string mismatch = "nothing captured";
    EXPECT_TRUE(WaitFor([&] { return ShowsPattern(Capture(added.id), &mismatch); }, 5s)) << mismatch;

    // The library was told to render input 1 into that very window.
    bool attached = false;
    for (const LoggedCall& call : CallsNamed(run.WallLog(), "AttachStream"))
        attached = attached || (call.Num("id") == kInputId && call.Arg("window") == std::to_string(added.id));
    EXPECT_TRUE(attached) << "no AttachStream of id " << kInputId << " for window " << added.id;

    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    const ProgramEnd end = run.WaitForExit(20s);
    EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
}

}  // namespace
