// The program as a whole, started as an operator starts it: what appears on the
// screen, when it refuses to run, and what closing the main window leaves behind
// (the registry file, the wall's call log, the exit status).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "X11Windows.h"
#include "platform/RegistryFile.h"
#include "tests/support/SimulatedWall.h"

namespace {

using namespace std::chrono_literals;

const char* const kMainTitle = "Panoply-Manager - x64";
const char* const kSettingsKey = "SOFTWARE\\Kestrova\\Panoply-Manager";
constexpr int kMainWidth = 669;
constexpr int kMainHeight = 735;
constexpr std::uint32_t kOpaque = 0xFFFFFFFFu;

// Generous bounds for a loaded machine; a normal run takes a fraction of them.
constexpr auto kStartTimeout = 20s;
constexpr auto kQuickExit = 10s;
constexpr auto kCloseTimeout = 20s;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.Ok()) << "no X display: run under xvfb-run"; }

    void Start(const ProgramOptions& options = ProgramOptions())
    {
        std::string error;
        ASSERT_TRUE(run.Start(options, &error)) << error;
    }

    // Polls the program's viewable windows until one has the title; false when
    // the program ends or the time runs out first. Every window seen on the way
    // is kept in seen.
    bool WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, TopWindow* found)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            for (const TopWindow& w : screen.WindowsOf(run.Pid())) {
                Remember(w);
                if (w.title == title) {
                    *found = w;
                    return true;
                }
            }
            if (!run.Running())
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Waits for the program to end, keeping the windows it shows meanwhile in seen.
    ProgramEnd WaitForExitWatching(std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (run.Running() && std::chrono::steady_clock::now() < until) {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                Remember(w);
            std::this_thread::sleep_for(10ms);
        }
        return run.WaitForExit(0ms);
    }

    // Waits until the program's viewable windows are exactly the one given.
    bool WaitUntilOnly(const TopWindow& window, std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        do {
            const std::vector<TopWindow> windows = screen.WindowsOf(run.Pid());
            for (const TopWindow& w : windows)
                Remember(w);
            if (windows.size() == 1 && windows[0].id == window.id)
                return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    // The state of the program for a failure message.
    std::string Report()
    {
        return "program: " + run.WaitForExit(0ms).Describe() + "\nits windows now:\n" +
               DescribeWindows(screen.WindowsOf(run.Pid())) + "windows seen:\n" + DescribeWindows(seen) + "stderr:\n" +
               run.Stderr();
    }

    void Remember(const TopWindow& window)
    {
        for (const TopWindow& w : seen)
            if (w.id == window.id && w.title == window.title && w.width == window.width)
                return;
        seen.push_back(window);
    }

    ProgramRun run;
    X11Windows screen;
    std::vector<TopWindow> seen;
};

TEST_F(ProgramTest, ShowsTheSplashThenTheMainWindowCentredAndFadedIn)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    TopWindow main;
    ASSERT_TRUE(WaitForWindow(kMainTitle, kStartTimeout, &main)) << Report();

    EXPECT_EQ(main.width, kMainWidth);
    EXPECT_EQ(main.height, kMainHeight);
    EXPECT_NEAR(main.x, (screen.ScreenWidth() - kMainWidth) / 2, 1) << "not centred across";
    EXPECT_NEAR(main.y, (screen.ScreenHeight() - kMainHeight) / 2, 1) << "not centred down";

    // The fade-in only ever raises the opacity, and ends opaque.
    std::vector<std::uint32_t> opacities = {screen.Opacity(main.id)};
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (opacities.back() != kOpaque && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        const std::uint32_t now = screen.Opacity(main.id);
        if (now != opacities.back())
            opacities.push_back(now);
    }
    EXPECT_EQ(opacities.back(), kOpaque) << "the main window stays translucent";
    for (std::size_t i = 1; i < opacities.size(); ++i)
        EXPECT_GT(opacities[i], opacities[i - 1]) << "the opacity went down during the fade-in";

    // The splash has gone and no message box is waiting: the main window is all there is.
    EXPECT_TRUE(WaitUntilOnly(main, 3s)) << Report();
    EXPECT_TRUE(run.Running()) << Report();
    // Start-up never writes the registry.
    EXPECT_FALSE(FileExists(run.UserRegistryPath()));

    // The splash stood centred on the screen while the wall was brought up (it
    // stays long enough for the poll to catch it).
    const auto splash = std::find_if(seen.begin(), seen.end(), [](const TopWindow& w) {
        return w.title == "Kestrova" && w.width == 400 && w.height == 300;
    });
    ASSERT_NE(splash, seen.end()) << "no splash was seen; windows seen:\n" << DescribeWindows(seen);
    EXPECT_NEAR(splash->x, (screen.ScreenWidth() - 400) / 2, 1) << "splash not centred";
    EXPECT_NEAR(splash->y, (screen.ScreenHeight() - 300) / 2, 1) << "splash not centred";
}

// GTK's OpenGL probe is off: no renderer (nor LLVM) is loaded by the program.
TEST_F(ProgramTest, LoadsNoOpenGLRenderer)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    TopWindow main;
    ASSERT_TRUE(WaitForWindow(kMainTitle, kStartTimeout, &main)) << Report();
    std::ifstream maps("/proc/" + std::to_string(run.Pid()) + "/maps");
    ASSERT_TRUE(maps.is_open());
    std::string line;
    int lines = 0;
    while (std::getline(maps, line)) {
        ++lines;
        for (const char* part : {"_dri.so", "libLLVM", "libgallium", "libGLX_mesa"})
            EXPECT_EQ(line.find(part), std::string::npos) << line;
    }
    EXPECT_GT(lines, 0);
}

// Start-ups that must end at once and without a word: no binding can be had.
struct SilentEndCase {
    const char* name;
    ProgramOptions options;
    bool wallRead;  // the library was complete, so the binding asked it for the outputs
};

std::vector<SilentEndCase> SilentEndCases()
{
    ProgramOptions noLibrary;
    noLibrary.withoutWallLibrary = true;
    ProgramOptions missingEntryPoint;
    missingEntryPoint.library = WallLibraryPath("ksvvwd_missing");
    ProgramOptions noGpu;
    noGpu.wallConfig = TestWallPath("no-gpu.ini");
    return {{"LibraryMissing", noLibrary, false},
            {"EntryPointMissing", missingEntryPoint, false},
            {"NoGpuOutput", noGpu, true}};
}

void PrintTo(const SilentEndCase& c, std::ostream* os) { *os << c.name; }

class SilentEndTest : public ProgramTest, public ::testing::WithParamInterface<SilentEndCase> {};

TEST_P(SilentEndTest, EndsAtOnceWithoutWindowOrRegistry)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().options));
    const ProgramEnd end = WaitForExitWatching(kQuickExit);
    ASSERT_TRUE(end.ended) << "still running; " << Report();
    EXPECT_TRUE(end.exited) << end.Describe() << "\n" << run.Stderr();
    EXPECT_NE(end.code, 0) << "start-up without a binding must not report success";
    EXPECT_TRUE(screen.WindowsOf(run.Pid(), true).empty()) << Report();
    // The splash may flash up before the binding is tried; nothing else may.
    for (const TopWindow& w : seen)
        EXPECT_TRUE(w.title == "Kestrova" && w.width == 400 && w.height == 300)
            << "a window other than the splash appeared:\n"
            << DescribeWindows({w});
    EXPECT_FALSE(FileExists(run.UserRegistryPath())) << "the registry was written";
    EXPECT_FALSE(FileExists(run.ShutdownRecordPath()));
    // The case took the road it names: only a complete library was asked about the wall.
    EXPECT_EQ(!CallsNamed(run.WallLog(), "GetEngines").empty(), GetParam().wallRead);
}

INSTANTIATE_TEST_SUITE_P(NoBinding, SilentEndTest, ::testing::ValuesIn(SilentEndCases()),
                         [](const ::testing::TestParamInfo<SilentEndCase>& info) { return info.param.name; });

// The user-interface file broken in the program's working folder.
struct BrokenXrcCase {
    const char* name;
    void (*breakIt)(const std::string& xrcPath);
    const char* named;  // what the message on standard error must name
};

void RemoveFile(const std::string& path) { std::filesystem::remove(path); }

void Truncate(const std::string& path)
{
    const std::string text = ReadTextFile(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
}

// Renames the last panel that start-up loads, so that every panel before it loads.
void RenameCameraPanel(const std::string& path)
{
    std::string text = ReadTextFile(path);
    const std::string from = "name=\"CameraFunc\"";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "the XRC file has no panel CameraFunc";
    text.replace(at, from.size(), "name=\"CameraFuncGone\"");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void PrintTo(const BrokenXrcCase& c, std::ostream* os) { *os << c.name; }

class BrokenXrcTest : public ProgramTest, public ::testing::WithParamInterface<BrokenXrcCase> {};

TEST_P(BrokenXrcTest, EndsWithAMessageOnStandardError)
{
    GetParam().breakIt(run.WorkDir() + "/tsAPIValidation_wdr.xrc");
    ASSERT_NO_FATAL_FAILURE(Start());
    const ProgramEnd end = WaitForExitWatching(kQuickExit);
    ASSERT_TRUE(end.ended) << "still running; " << Report();
    EXPECT_TRUE(end.exited) << end.Describe() << "\n" << run.Stderr();
    EXPECT_NE(end.code, 0);
    const std::string errors = run.Stderr();
    EXPECT_NE(errors.find(GetParam().named), std::string::npos)
        << "standard error does not name " << GetParam().named << ":\n"
        << errors;
    EXPECT_TRUE(screen.WindowsOf(run.Pid(), true).empty()) << Report();
    EXPECT_FALSE(FileExists(run.UserRegistryPath()));
}

INSTANTIATE_TEST_SUITE_P(Xrc, BrokenXrcTest,
                         ::testing::Values(BrokenXrcCase{"Missing", RemoveFile, "tsAPIValidation_wdr.xrc"},
                                           BrokenXrcCase{"Truncated", Truncate, "tsAPIValidation_wdr.xrc"},
                                           BrokenXrcCase{"PanelMissing", RenameCameraPanel, "CameraFunc"}),
                         [](const ::testing::TestParamInfo<BrokenXrcCase>& info) { return info.param.name; });

// Closing the main window: the easy-mode flag read at start is written back
// for the current user, and the wall is taken down in order.
struct CloseCase {
    const char* name;
    const char* wall;                     // tests/walls/<wall>; null: the simulated wall's default
    const char* userRegistry;             // registry.ini of the current user before the start; null: none
    const char* machineRegistry;          // of the local machine; null: none
    const char* easyMode;                 // "EasyMode" of the current user after the close
    std::vector<std::string> closeCalls;  // see CloseCalls
};

const char* const kKeyOnly = "[SOFTWARE\\Kestrova\\Panoply-Manager]\n";
const char* const kEasyOff = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
const char* const kEasyOn = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n";

std::vector<CloseCase> CloseCases()
{
    // The default wall: six inputs, no camera connected.
    const std::vector<std::string> defaultWall = {"ClearOutputBoardFrameBuffers",
                                                  "CloseStream 101",
                                                  "CloseStream 102",
                                                  "CloseStream 205",
                                                  "CloseStream 206",
                                                  "CloseStream 317",
                                                  "CloseStream 318",
                                                  "SetCameraCallback null",
                                                  "ReleasePreviewSurface",
                                                  "FreeVWAPI"};
    return {
        {"NoRegistry", nullptr, nullptr, nullptr, "1", defaultWall},
        {"UserOff", nullptr, kEasyOff, kEasyOn, "0", defaultWall},
        {"MachineOffOnly", nullptr, kKeyOnly, kEasyOff, "0", defaultWall},
        // The camera of IP input 317 is let go before the callback is unregistered.
        {"CameraConnected",
         "mixed-inputs.ini",
         nullptr,
         nullptr,
         "1",
         {"ClearOutputBoardFrameBuffers", "CloseStream 101", "CloseStream 205", "CloseStream 206", "CloseStream 317",
          "CloseStream 318", "DetachCameraAsync 317", "SetCameraCallback null", "ReleasePreviewSurface", "FreeVWAPI"}},
    };
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The calls from the close sequence's clearing of the frame buffers on, without
// the ones the binding's and the library's threads make meanwhile; each with the
// argument that tells it apart.
std::vector<std::string> CloseCalls(const std::vector<LoggedCall>& log)
{
    std::size_t from = log.size();
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].name == "ClearOutputBoardFrameBuffers")
            from = i;
    std::vector<std::string> out;
    for (std::size_t i = from; i < log.size(); ++i) {
        const LoggedCall& call = log[i];
        if (call.name == "GetNumFrameRendered" || call.name == "GetNumFrameCaptured" || call.name == "GetCameraEx")
            continue;
        std::string text = call.name;
        if (call.name == "CloseStream" || call.name == "DetachCameraAsync")
            text += " " + call.Arg("id");
        else if (call.name == "SetCameraCallback")
            text += call.Num("callback") == 0 ? " null" : " set";
        out.push_back(text);
    }
    return out;
}

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public ProgramTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, WritesEasyModeShutsTheWallDownAndExitsCleanly)
{
    const CloseCase& c = GetParam();
    if (c.userRegistry)
        WriteFile(run.UserRegistryPath(), c.userRegistry);
    if (c.machineRegistry)
        WriteFile(run.MachineRegistryPath(), c.machineRegistry);

    ProgramOptions options;
    if (c.wall)
        options.wallConfig = TestWallPath(c.wall);
    ASSERT_NO_FATAL_FAILURE(Start(options));
    TopWindow main;
    ASSERT_TRUE(WaitForWindow(kMainTitle, kStartTimeout, &main)) << Report();
    ASSERT_TRUE(screen.SendDeleteWindow(main.id));
    const ProgramEnd end = run.WaitForExit(kCloseTimeout);
    ASSERT_TRUE(end.ended) << "the close request did not end the program; " << Report();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();

    RegistryDocument user;
    bool exists = false;
    ASSERT_TRUE(LoadRegistryFile(run.UserRegistryPath(), user, exists));
    ASSERT_TRUE(exists) << "no registry file for the current user";
    std::string easyMode;
    EXPECT_TRUE(user.FindValue(kSettingsKey, "EasyMode", easyMode)) << ReadTextFile(run.UserRegistryPath());
    EXPECT_EQ(easyMode, c.easyMode) << ReadTextFile(run.UserRegistryPath());
    if (c.machineRegistry)
        EXPECT_EQ(ReadTextFile(run.MachineRegistryPath()), c.machineRegistry) << "the local machine's file changed";
    else
        EXPECT_FALSE(FileExists(run.MachineRegistryPath()));

    const std::vector<LoggedCall> log = run.WallLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().name, "FreeVWAPI");
    EXPECT_EQ(CloseCalls(log), c.closeCalls);
    EXPECT_FALSE(FileExists(run.ShutdownRecordPath())) << "closing the window asked to power off";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, CloseTest, ::testing::ValuesIn(CloseCases()),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
