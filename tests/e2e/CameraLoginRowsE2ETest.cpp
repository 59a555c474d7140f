// An operator looks at the cameras of two IP decoder inputs through their
// stream windows' "IP Decoder Configuration": first the input with an RTSP
// camera, whose address layout hides the login rows, then, with the panel
// still shown, the input whose Axis camera logs in. The login rows come back
// inside the camera box, where the operator clicks into the user-name and
// password fields and types, and "Add window with this camera" sends what was
// typed to the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/SimulatedWall.h"

namespace {

using namespace std::chrono_literals;

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
// tests/walls/camera-layouts.ini: input 0 has an RTSP camera, input 1 an Axis camera.
constexpr int kRtspId = 401, kAxisId = 402;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
    int Height() const { return bottom - top + 1; }
};

// The enabled text fields a picture of the main window shows: the areas of
// white or, in an inactive window, of the palest grey (buttons, choices and
// disabled fields are tinted or darker), each at least as large as a field.
std::vector<Box> TextFields(const Picture& shown)
{
    const auto white = [&](int x, int y) {
        const PatternColour c = shown.At(x, y);
        return c.r >= 252 && c.r == c.g && c.g == c.b;
    };
    std::vector<char> seen(static_cast<std::size_t>(shown.width) * shown.height, 0);
    std::vector<Box> fields;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            if (seen[static_cast<std::size_t>(y) * shown.width + x] || !white(x, y))
                continue;
            Box box{x, y, x, y};
            std::vector<std::pair<int, int>> open{{x, y}};
            seen[static_cast<std::size_t>(y) * shown.width + x] = 1;
            while (!open.empty()) {
                const auto [a, b] = open.back();
                open.pop_back();
                box = Box{std::min(box.left, a), std::min(box.top, b), std::max(box.right, a), std::max(box.bottom, b)};
                for (const auto& [c, d] : {std::pair{a + 1, b}, {a - 1, b}, {a, b + 1}, {a, b - 1}}) {
                    if (c < 0 || d < 0 || c >= shown.width || d >= shown.height)
                        continue;
                    char& mark = seen[static_cast<std::size_t>(d) * shown.width + c];
                    if (!mark && white(c, d)) {
                        mark = 1;
                        open.emplace_back(c, d);
                    }
                }
            }
            if (box.right - box.left >= 40 && box.bottom - box.top >= 15)
                fields.push_back(box);
        }
    std::sort(fields.begin(), fields.end(),
              [](const Box& a, const Box& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    return fields;
}

// Whether the field shows anything but its white: typed text, or the dots of a masked one.
bool ShowsText(const Picture& shown, const Box& field)
{
    for (int y = field.top; y <= field.bottom; ++y)
        for (int x = field.left; x <= field.right; ++x) {
            const PatternColour c = shown.At(x, y);
            if (c.r < 128 && c.g < 128 && c.b < 128)
                return true;
        }
    return false;
}

class CameraLoginRowsTest : public OperatorTestUnderManagers {
protected:
    // The stream window's menu: its third item is "IP Decoder Configuration".
    void OpenDecoderConfiguration(const TopWindow& window)
    {
        ClickAt(window.x + window.width / 2, window.y + window.height / 2, "click 3");
        std::this_thread::sleep_for(500ms);
        Keys("Down", 3);
        Keys("Return");
    }
    // The leftmost button of the main window's last row of buttons.
    void ClickFirstButtonOfTheLastRow()
    {
        const Picture shown = Capture(main.id);
        ASSERT_TRUE(shown.Ok());
        const auto light = [&](int x, int y) {
            const PatternColour c = shown.At(x, y);
            return c.r > 200 && c.g > 200 && c.b > 200;
        };
        int row = -1;
        for (int y = shown.height - 1; y >= 0 && row < 0; --y)
            for (int x = 0; x < shown.width; ++x)
                if (light(x, y)) {
                    row = y - 8;  // into the button, above its lower edge
                    break;
                }
        ASSERT_GE(row, 0) << "no button at the bottom of the main window; " << Report();
        int left = 0;
        while (left < shown.width && !light(left, row))
            ++left;
        int right = left;
        while (right < shown.width && light(right, row))
            ++right;
        const Geometry client = XwininfoGeometry(main.id);
        ASSERT_TRUE(ClickAt(client.x + (left + right) / 2, client.y + row));
    }
};

TEST_P(CameraLoginRowsTest, TheLoginFieldsComeBackInsideTheCameraBoxAndTakeTypedKeys)
{
    std::filesystem::create_directories(std::filesystem::path(run.UserRegistryPath()).parent_path());
    std::ofstream(run.UserRegistryPath(), std::ios::binary) << kNormalForm;
    ProgramOptions options;
    options.wallConfig = TestWallPath("camera-layouts.ini");
    ASSERT_NO_FATAL_FAILURE(StartUnderManager(options));

    // The cameras report themselves attached; the program reads their records.
    ASSERT_TRUE(run.SendWallCommand("camera-event 1 " + std::to_string(kRtspId)));
    ASSERT_TRUE(run.SendWallCommand("camera-event 1 " + std::to_string(kAxisId)));
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<LoggedCall> reads = CallsNamed(run.WallLog(), "GetCameraEx");
            const auto read = [&](std::int64_t id) {
                return std::any_of(reads.begin(), reads.end(), [&](const LoggedCall& c) { return c.Num("id") == id; });
            };
            return read(kRtspId) && read(kAxisId);
        },
        10s))
        << "the cameras' records were not read; " << Report();

    // A window of each input, clear of the main window.
    TopWindow rtspWindow, axisWindow;
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(0, 0, 0, 400, 240, &rtspWindow));
    ASSERT_NO_FATAL_FAILURE(ClickBackButton());
    ASSERT_NO_FATAL_FAILURE(AddStreamWindow(1, 0, 400, 400, 240, &axisWindow));

    // The RTSP camera's page: its address alone is a text field.
    OpenDecoderConfiguration(rtspWindow);
    std::vector<Box> fields;
    ASSERT_TRUE(WaitFor(
        [&] {
            fields = TextFields(Capture(main.id));
            return fields.size() == 1;
        },
        10s))
        << fields.size() << " text fields instead of the RTSP command's alone; " << Report();

    // The Axis camera's page, shown over it: address and port in one row, then
    // (below the channel, protocol and format rows; the channel field is
    // disabled for Axis) user name and password, each in a row of its own.
    OpenDecoderConfiguration(axisWindow);
    ASSERT_TRUE(WaitFor(
        [&] {
            fields = TextFields(Capture(main.id));
            return fields.size() == 4;
        },
        10s))
        << fields.size() << " text fields instead of four; " << Report();
    const Box &address = fields[0], &port = fields[1], &user = fields[2], &password = fields[3];
    EXPECT_EQ(address.top, port.top);
    EXPECT_EQ(address.Height(), port.Height()) << "the address field is not as high as the port field";
    EXPECT_GT(user.top, address.bottom + 3 * address.Height()) << "the channel, protocol and format rows lie between";
    EXPECT_GT(password.top, user.bottom);
    EXPECT_EQ(user.left, password.left);
    EXPECT_EQ(user.Height(), address.Height());

    // The operator clicks into each field and types (with no window manager
    // to give the window the keyboard, the test gives it).
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    const Geometry client = XwininfoGeometry(main.id);
    ASSERT_TRUE(ClickAt(client.x + user.CentreX(), client.y + user.CentreY()));
    Keys("ctrl+a");
    ASSERT_TRUE(Xdotool("type --delay 30 operator7"));
    ASSERT_TRUE(ClickAt(client.x + password.CentreX(), client.y + password.CentreY()));
    Keys("ctrl+a");
    ASSERT_TRUE(Xdotool("type --delay 30 typed-secret"));
    Picture typed;
    ASSERT_TRUE(WaitFor(
        [&] {
            typed = Capture(main.id);
            return typed.Ok() && ShowsText(typed, password);
        },
        5s))
        << "the password field shows nothing typed; " << Report();

    // "Add window with this camera" hands the typed login to the wall.
    const std::size_t mark = run.WallLog().size();
    ASSERT_NO_FATAL_FAILURE(ClickFirstButtonOfTheLastRow());
    LoggedCall attach;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const LoggedCall& call : CallsWithoutPolling(run.WallLog(), mark))
                if (call.Has("user")) {
                    attach = call;
                    return true;
                }
            return false;
        },
        10s))
        << "no camera was attached; " << Report();
    EXPECT_EQ(attach.Num("id"), kAxisId) << attach.line;
    EXPECT_EQ(attach.Arg("user"), "operator7") << attach.line;
    EXPECT_EQ(attach.Num("type"), 2) << attach.line;

    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(CameraLoginRowsTest);

}  // namespace
