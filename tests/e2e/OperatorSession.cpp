/*
 * Helpers for end-to-end tests that drive the program through the X server: shell and xdotool
 * wrappers, pointer moves and clicks, window captures taken with ImageMagick's import and read
 * back as binary PPM, and a pixel-exact search for one picture inside another. OperatorTest builds
 * on them: SetUp checks the display and the screen connection, StartProgram or StartWith launch
 * the program and wait for its main window, and OpenCreatePanel and ClickBackButton find a button
 * on a capture, add the main window's absolute client position from xwininfo and click there. Keys
 * go to whichever window has the focus, so callers focus the main window first. Report gathers the
 * program's state, windows and stderr for failure messages.
 */
#include "OperatorSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TempDir.h"
#include "wallsim/WindowLayout.h"

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";

namespace {

// Written to the user registry file before the start, so the program opens with EasyMode off.
const char* const kNormalForm = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";

// Parses the integer after the first occurrence of key with atoi, which skips leading spaces:
// "Width: 640" with key "Width:" gives 640. A missing key gives -1, and text without digits after
// the key gives 0.
int Field(const std::string& info, const std::string& key)
{
    const std::size_t at = info.find(key);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
}

}  // namespace

// Runs the command through the shell and returns only its standard output. The exit status is
// dropped, and a failed popen gives an empty string.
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

// All output is discarded; true only when xdotool exits with status 0.
bool Xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The pointer is moved only when getmouselocation's output does not already start with this X and
// Y, because a --sync move to the current place never completes. A failed move returns false
// before any click.
bool ClickAt(int x, int y, const std::string& click)
{
    const std::string at = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
    if (Shell("xdotool getmouselocation --shell").rfind(at, 0) != 0 &&
        !Xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)))
        return false;
    return Xdotool(click);
}

// Integer steps from the start to the target: from x 0 to 100, step i lands on 100*i/25, that is
// 4, 8, … 100, so the last step is exactly the target. The 15 ms pause gives the program motion
// events at a human pace.
void MovePointerInSteps(int fromX, int fromY, int x, int y)
{
    constexpr int kSteps = 25;
    for (int i = 1; i <= kSteps; ++i) {
        Xdotool("mousemove --sync " + std::to_string(fromX + (x - fromX) * i / kSteps) + " " +
                std::to_string(fromY + (y - fromY) * i / kSteps));
        std::this_thread::sleep_for(15ms);
    }
}

Picture ReadPpm(const std::string& path)
{
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    // Consumes the single whitespace byte after the maximum, so that the pixel data starts at the
    // next byte.
    in.get();
    // Only a P6 header with maximum 255 and positive sizes is accepted; a '#' comment line would
    // fail the parse. Every failure gives a default Picture.
    if (!in || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return Picture();
    // Three bytes per pixel: a 640x480 picture takes 921600 bytes, and a short read also gives a
    // default Picture.
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return in ? picture : Picture();
}

Picture Capture(unsigned long window)
{
    // The PPM is read back while the temporary folder is still in scope; a failed import leaves no
    // file and so an empty picture.
    TempDir folder;
    const std::string file = folder.File("window.ppm");
    Shell("import -window " + std::to_string(window) + " -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

// Brute-force search by exact colour, row by row from the top, then left to right; the first match
// wins. x and y are written only on success.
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

// Samples a 7x7 grid at each eighth of the window plus 3 pixels (width 800: x = 103, 203, … 703).
// Points inside the label box or the mark band are skipped, and each other point is mapped back to
// the source and compared with the adjusted test-pattern colour. The first difference is described
// in mismatch; an empty capture returns false without setting it.
bool ShowsInput(const Picture& shown, const WallInput& input, const ColourSettings& colour, std::string* mismatch)
{
    if (!shown.Ok())
        return false;
    const layout::Box source = {0, 0, input.width, input.height};
    const std::string label = layout::LabelText(input.id, 0, input.index);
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
                AdjustColour(TestPatternPixel(input.id, input.width, input.height, point.x, point.y), colour);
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

std::string Geometry::Text() const
{
    // X geometry notation, width x height + x + y: 640x480+100+200.
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
}

// The absolute upper-left corner is the client area's place on the root window, so under a window
// manager it lies inside the frame. A field xwininfo does not print gives -1.
Geometry XwininfoGeometry(unsigned long window)
{
    const std::string info = Shell("xwininfo -id " + std::to_string(window) + " 2>&1");
    return Geometry{Field(info, "Absolute upper-left X:"), Field(info, "Absolute upper-left Y:"), Field(info, "Width:"),
                    Field(info, "Height:")};
}

// Polls every 50 ms. At the deadline the condition is checked once more, so a change during the
// last sleep still counts.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return condition();
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

bool OperatorTest::UseDisplay()
{
    // Points DISPLAY in environment at the test's own display.
    environment.Set("DISPLAY", display.Name());
    return display.Ok();
}

void OperatorTest::SetUp()
{
    ASSERT_TRUE(display.Ok()) << display.Error();
    ASSERT_TRUE(screen.Ok()) << "cannot connect to " << display.Name();
}

// The window manager starts before the program, so its windows are managed from their first map.
// The registry file is overwritten on each start.
void OperatorTest::StartProgram(bool withWindowManager)
{
    if (withWindowManager) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    std::filesystem::create_directories(std::filesystem::path(run.UserRegistryPath()).parent_path());
    std::ofstream(run.UserRegistryPath(), std::ios::binary) << kNormalForm;
    StartWith(ProgramOptions());
}

// Unlike StartProgram, no registry file is written, so the program starts with whatever form that
// file already selects.
void OperatorTestUnderManagers::StartUnderManager(const ProgramOptions& options)
{
    if (WindowManager()) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    StartWith(options);
}

std::string WindowManagerParamName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithWindowManager" : "WithoutWindowManager";
}

void OperatorTest::StartWith(const ProgramOptions& options)
{
    std::string error;
    ASSERT_TRUE(run.Start(options, &error)) << error;
    // seenAtStart collects every distinct window state passed while waiting for the main window.
    ASSERT_TRUE(WaitForWindow(kMainTitle, 20s, &main, &seenAtStart)) << Report();
}

void OperatorTest::OpenCreatePanel()
{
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
    // Where the client area stands now (a window manager puts a frame around it).
    const Geometry client = XwininfoGeometry(main.id);
    // The middle of the match, moved from capture coordinates to screen coordinates.
    const int clickX = client.x + buttonX + createButton.width / 2;
    const int clickY = client.y + buttonY + createButton.height / 2;
    ASSERT_TRUE(ClickAt(clickX, clickY));
    ASSERT_TRUE(WaitFor([&] { return !Find(Capture(main.id), createButton, &buttonX, &buttonY); }, 5s))
        << "the main menu is still shown; " << Report();
    // Without a window manager a click gives no focus, so the server is told, and the keys of
    // later steps reach the main window.
    Xdotool("windowfocus --sync " + std::to_string(main.id));
}

void OperatorTest::AddStreamWindow(int input, int left, int top, int width, int height, TopWindow* added)
{
    ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
    // The form, by keyboard from the clicked button: the form switch, the
    // input choice (down to the input), the description with its two buttons,
    // then left, top, width and height; the four source spins stay 0 (the
    // whole input); then "Add window".
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    Keys("Tab", 2);
    // One Down per step in the list: input 2 gives two presses.
    Keys("Down", input);
    Keys("Tab", 4);
    for (int value : {left, top, width, height}) {
        Type(value);
        Keys("Tab");
    }
    Keys("Tab", 4);
    Keys("Return");
    ASSERT_TRUE(WaitForWindow("Input " + std::to_string(input), 10s, added)) << Report();
}

// Finds the bottom button as the lowest band of rows holding near-white pixels (all channels above
// 200). The scan goes upward from the last row: the first light row sets bottom, each further
// light row moves top up, and the first dark row after the band ends the scan. The click goes to
// the middle of the band's light pixels: light rows 560 to 580 are clicked at row 570.
void OperatorTest::ClickBackButton()
{
    const Picture shown = Capture(main.id);
    ASSERT_TRUE(shown.Ok());
    const auto light = [&](int x, int y) {
        const PatternColour c = shown.At(x, y);
        return c.r > 200 && c.g > 200 && c.b > 200;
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
    const Geometry client = XwininfoGeometry(main.id);
    ASSERT_TRUE(ClickAt(client.x + (left + right) / 2, client.y + (top + bottom) / 2));
}

void OperatorTest::CloseProgram()
{
    // The same close request a window manager sends; the program must then exit by itself with
    // code 0 within 20 s.
    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    const ProgramEnd end = run.WaitForExit(20s);
    EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
}

void OperatorTest::ExpectArrowsMoveNoWindow()
{
    // The geometry of every window before the arrows, compared afterwards by id.
    const std::vector<TopWindow> before = screen.WindowsOf(run.Pid());
    Keys("Right");
    Keys("Down");
    EXPECT_EQ(Shell("xdotool getwindowfocus"), std::to_string(main.id) + "\n")
        << "the main window lost the keys; " << Report();
    for (const TopWindow& now : screen.WindowsOf(run.Pid()))
        for (const TopWindow& then : before)
            if (now.id == then.id) {
                EXPECT_TRUE(now.x == then.x && now.y == then.y && now.width == then.width && now.height == then.height)
                    << now.title << " moved from " << DescribeWindows({then}) << " to " << DescribeWindows({now});
            }
}

// Polls every 20 ms and checks at least once, even with a zero timeout. The wait ends early once
// the program is no longer running.
bool OperatorTest::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, TopWindow* found,
                                 std::vector<TopWindow>* seen)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    const auto keep = [seen](const TopWindow& w) {
        // Positions are left out of the comparison, so a window is recorded again only when its
        // title or a size changes.
        const auto same = [&w](const TopWindow& k) {
            return k.id == w.id && k.title == w.title && k.width == w.width && k.height == w.height &&
                   k.outerWidth == w.outerWidth && k.outerHeight == w.outerHeight;
        };
        if (seen && std::none_of(seen->begin(), seen->end(), same))
            seen->push_back(w);
    };
    do {
        for (const TopWindow& w : screen.WindowsOf(run.Pid())) {
            keep(w);
            if (w.title == title) {
                *found = w;
                return true;
            }
        }
        std::this_thread::sleep_for(20ms);
    } while (run.Running() && std::chrono::steady_clock::now() < until);
    return false;
}

Geometry OperatorTest::OuterGeometry(const TopWindow& window)
{
    for (const TopWindow& w : screen.WindowsOf(run.Pid()))
        if (w.id == window.id)
            return Geometry{w.outerX, w.outerY, w.outerWidth, w.outerHeight};
    // A window that is no longer listed gives a default Geometry.
    return Geometry();
}

std::vector<TopWindow> OperatorTest::ShownWindows(const std::string& title)
{
    std::vector<TopWindow> out;
    for (const TopWindow& w : screen.WindowsOf(run.Pid()))
        if (w.title == title)
            out.push_back(w);
    return out;
}

void OperatorTest::Keys(const std::string& keys, int times)
{
    // One xdotool call per press. The 150 ms pause after the presses gives the program time to
    // handle them before the next step, and it is taken even when times is 0.
    for (int i = 0; i < times; ++i)
        Xdotool("key --delay 30 " + keys);
    std::this_thread::sleep_for(150ms);
}

void OperatorTest::Type(int value) { Xdotool("type --delay 30 " + std::to_string(value)); }

std::string OperatorTest::Report()
{
    // A zero wait gives the program's current state without blocking.
    return "program: " + run.WaitForExit(0ms).Describe() + "\nits windows:\n" +
           DescribeWindows(screen.WindowsOf(run.Pid())) + "stderr:\n" + run.Stderr();
}
