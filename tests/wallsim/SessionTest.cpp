// The library's life: exported names, sessions that end with FreeVWAPI or a
// reset and start clean, and unloading that never hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "WallSimTestHelpers.h"

namespace {

// The defined dynamic symbols of a library, from nm; empty when nm cannot run.
std::set<std::string> DynamicSymbols(const std::string& library)
{
    std::set<std::string> names;
    // The path is quoted so a path with spaces stays one argument. Errors are discarded, so a
    // missing nm gives no lines and an empty set.
    const std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        // fgets keeps the line end, so the newline or carriage return is stripped before the name
        // is compared with the expected strings.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        // nm prints the address, type letter and name separated by spaces, so the text after the
        // last space is the symbol name. Lines with no space are skipped.
        const auto space = s.rfind(' ');
        if (space != std::string::npos)
            names.insert(s.substr(space + 1));
    }
    pclose(p);
    return names;
}

// Every entry point in g_vwEntryPointNames, counted by kVwApiEntryPointCount, plus each control
// name with the wallsim_ prefix. For example, "reset" becomes "wallsim_reset".
std::set<std::string> ExpectedExports()
{
    std::set<std::string> names(g_vwEntryPointNames, g_vwEntryPointNames + kVwApiEntryPointCount);
    const char* control[] = {"command",           "set_signal",          "set_status",
                             "report_stream",     "report_stray_stream", "set_frame_counters",
                             "fire_camera_event", "force_result",        "clear_forced_result",
                             "set_camera_delay",  "set_camera_silent",   "set_sync_camera_reports",
                             "set_preview_grant", "set_preview_refuse",  "set_fill_answer_one",
                             "advance_time",      "set_rendering",       "reset",
                             "wait_camera_idle",  "is_stream_open",      "get_attachments"};
    for (const char* c : control)
        names.insert(std::string("wallsim_") + c);
    return names;
}

// Each variant must export exactly the expected set, minus the one entry point it leaves out: none
// for ksvvwd, FreeVWAPI for ksvvwd_nofree, and PingEdgeDevice for ksvvwd_missing.
TEST(Exports, EachLibraryExportsTheEntryPointsAndControlFunctionsOnly)
{
    const struct {
        const char* library;
        const char* left_out;
    } variants[] = {{"ksvvwd", nullptr}, {"ksvvwd_nofree", "FreeVWAPI"}, {"ksvvwd_missing", "PingEdgeDevice"}};
    for (const auto& v : variants) {
        const std::string path = WallLibraryPath(v.library);
        // A library that was not built is recorded as a failure, and the loop still checks the
        // other variants.
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << path << " is not built";
            continue;
        }
        std::set<std::string> expected = ExpectedExports();
        if (v.left_out)
            expected.erase(v.left_out);
        const std::set<std::string> actual = DynamicSymbols(path);
        // An empty set is taken to mean nm is missing. GTEST_SKIP returns from the whole test, so
        // no later variant is checked.
        if (actual.empty())
            GTEST_SKIP() << "nm is not available";
        EXPECT_EQ(actual, expected) << v.library;
    }
}

// Changes four things before FreeVWAPI: the brightness of stream 101, an open stream, a forced
// GetDesktop result of 0, and a reported new stream. It then checks that each one is back to its
// default.
TEST(Session, FreeVWAPIEndsTheSessionAndTheNextCallStartsClean)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();
    StreamRecord r = StreamOf(api, 101);
    r.brightness = 90;
    ASSERT_EQ(api.SetStream(101, &r), 1);
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
    ASSERT_EQ(wall.Control().force_result("GetDesktop", 0), 1);
    ASSERT_EQ(wall.Control().report_stream(101), 1);

    ASSERT_EQ(api.FreeVWAPI(g_vwModule), 1);
    EXPECT_EQ(CallNames(wall.ReadLog()).back(), "FreeVWAPI");

    DesktopRecord d = {};
    // GetDesktop succeeding with width 3840 shows the forced 0 was dropped. Brightness 50 instead
    // of 90 shows the SetStream value was dropped.
    EXPECT_EQ(api.GetDesktop(&d), 1);
    EXPECT_EQ(d.width, 3840);
    EXPECT_EQ(StreamOf(api, 101).brightness, 50);
    EXPECT_EQ(wall.Control().is_stream_open(101), 0);
    // The stream reported before FreeVWAPI no longer counts as new.
    EXPECT_EQ(api.QueryNewStreams(nullptr), 0u);
    // The new session logs to the same file, after the FreeVWAPI line.
    EXPECT_EQ(CallNames(wall.ReadLog()).back(), "QueryNewStreams");
}

// reset reads WALLSIM_CONFIG again. The default wall lists 6 streams, while no-inputs.ini gives 0
// streams and 1 engine.
TEST(Session, ResetRereadsTheConfig)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    EXPECT_EQ(wall.Api().QueryStreams(nullptr), 6u);
    setenv("WALLSIM_CONFIG", TestWallPath("no-inputs.ini").c_str(), 1);  // the wall restores it
    ASSERT_EQ(wall.Control().reset(), 1);
    EXPECT_EQ(wall.Api().QueryStreams(nullptr), 0u);
    EXPECT_EQ(wall.Api().GetEngines(nullptr), 1u);
}

TEST(Session, UnloadStopsTheLibrarysThreadsAlsoWithoutFreeVWAPI)
{
    // Covers the library with FreeVWAPI and the one without it, so stopping the threads on unload
    // cannot depend on FreeVWAPI having been called.
    for (const char* library : {"ksvvwd", "ksvvwd_nofree"}) {
        SimulatedWall::Options o = WallOptions(std::string(), true);
        o.library = WallLibraryPath(library);
        SimulatedWall wall(o);
        ASSERT_TRUE(wall.Loaded()) << library << ": " << wall.Error();
        // The pointer is null exactly for ksvvwd_nofree, which confirms which variant was loaded.
        EXPECT_EQ(wall.Api().FreeVWAPI == nullptr, std::string(library) == "ksvvwd_nofree");
        wall.Unload();
        // No reader is left on the control FIFO.
        const int fd = open(wall.ControlPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // A non-blocking open of a FIFO for writing fails with ENXIO when no process has it open
        // for reading.
        EXPECT_LT(fd, 0) << library;
        EXPECT_EQ(errno, ENXIO) << library;
        if (fd >= 0)
            close(fd);
    }
}

// Counts calls of CountingCallback, the camera callback registered below. Any count above zero
// after unload means a callback arrived late.
std::atomic<int> g_lateCallbacks{0};
std::int32_t CountingCallback(std::int32_t, std::int32_t, void*)
{
    ++g_lateCallbacks;
    return 0;
}

// Queues camera work delayed by 3000 ms, an async attach of 317 and an async detach of 318, then
// unloads at once. Unloading must take under a second, and no callback may arrive even 50 ms
// later.
TEST(Session, UnloadWithPendingCameraWorkIsQuickAndReportsNothing)
{
    g_lateCallbacks = 0;
    {
        SimulatedWall wall(WallOptions(std::string(), true));
        ASSERT_TRUE(wall.Loaded()) << wall.Error();
        const VwApiTable& api = wall.Api();
        ASSERT_NE(api.SetCameraCallback(&CountingCallback, nullptr), 0);
        ASSERT_EQ(wall.Control().set_camera_delay(3000), 1);
        CameraRecord c = {};
        c.async = 1;
        ASSERT_EQ(api.AttachCameraEx(317, &c), 1);
        ASSERT_EQ(api.DetachCameraAsync(318), 1);

        const auto start = std::chrono::steady_clock::now();
        wall.Unload();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    // Gives any callback from a leftover thread time to reach the counter after the wall is gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(g_lateCallbacks.load(), 0);
}

TEST(Session, EachLoadStartsFromTheEnvironment)
{
    for (const char* file : {"mixed-inputs.ini", "no-gpu.ini"}) {
        SimulatedWall wall(WallOptions(file));
        ASSERT_TRUE(wall.Loaded()) << wall.Error();
        EXPECT_EQ(wall.Api().QueryStreams(nullptr), std::string(file) == "no-gpu.ini" ? 1u : 5u) << file;
        EXPECT_EQ(wall.Api().QueryNewStreams(nullptr), 0u);
        wall.Control().report_stream(101);
    }
}

}  // namespace
