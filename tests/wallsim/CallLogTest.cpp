// The call log: one line per call in call order, arguments as key=value,
// records field by field, passwords never written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "WallSimTestHelpers.h"

namespace {

// The whole file comes back as one string, so the tests can search it for substrings.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sends stderr to a file while it lives.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) : m_path(path)
    {
        // The flush sends text already buffered for the real stderr out before fd 2 is swapped.
        // Closing the FILE afterwards is fine because fd 2 now holds its own reference to the
        // file.
        std::fflush(stderr);
        m_saved = dup(2);
        FILE* f = std::fopen(path.c_str(), "w");
        dup2(fileno(f), 2);
        std::fclose(f);
    }
    ~StderrCapture() { Restore(); }
    std::string Text()
    {
        // Restoring first flushes everything written during the capture into the file before it is
        // read.
        Restore();
        return FileText(m_path);
    }

private:
    void Restore()
    {
        // The guard lets Restore run once even when Text is followed by the destructor.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::string m_path;
    int m_saved = -1;
};

// The password has a space and quotes, so any escaped or quoted form written to the log would
// still have to leave it out.
const char kPassword[] = "pa55 \"word\"";

// The program's start and a first window on an IP input, then the end of the session.
void ScriptedSession(const VwApiTable& api)
{
    DesktopRecord desktop = {};
    desktop.flags = 0x800;
    api.SetDesktop(&desktop);
    // A null array asks for the count, and the second call fills an array of that size.
    // QueryStreams below works the same way.
    std::vector<EngineRecord> engines(api.GetEngines(nullptr));
    api.GetEngines(engines.data());
    api.GetDesktop(&desktop);
    std::vector<StreamRecord> streams(api.QueryStreams(nullptr));
    api.QueryStreams(streams.data());
    std::int32_t value = 0;
    // In mixed-inputs.ini the fourth stream is the IP input. The log check below shows its id is
    // 317.
    api.GetStreamAttribute(streams[3].id, 23, &value);

    StreamRecord& ip = streams[3];
    api.OpenStream(ip.board, ip.input, 0);
    ip.settings = SETTING_OUTPUT_BOUNDS;
    ip.outputBounds = RECT{0, 0, 1920, 1080};
    api.SetStream(ip.id, &ip);
    RECT region = {0, 0, 640, 360};
    api.AttachStreamRegion(ip.id, &region, 4194307);
    CameraRecord camera = {};
    camera.type = 2;
    // Octets are packed low byte first, which is why the log shows 10.1.2.3.
    camera.ip = 10u | 1u << 8 | 2u << 16 | 3u << 24;
    std::strcpy(camera.user, "viewer");
    std::strcpy(camera.password, kPassword);
    api.AttachCameraEx(ip.id, &camera);
    CameraRecord back = {};
    api.GetCameraEx(ip.id, &back);
    // The session ends by calling FreeVWAPI directly with the module handle, so it is the last
    // line logged.
    api.FreeVWAPI(g_vwModule);
}

TEST(CallLog, ScriptedSessionIsLoggedInOrderWithStreamIdsAndNoPassword)
{
    TempDir scratch;
    StderrCapture err(scratch.File("stderr.txt"));
    SimulatedWall wall(WallOptions("mixed-inputs.ini"));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    ScriptedSession(wall.Api());
    // The capture ends before the checks, so the text read covers the session only.
    const std::string errText = err.Text();

    const auto calls = wall.ReadLog();
    const std::vector<std::string> expected = {
        "SetDesktop",     "GetEngines",         "GetEngines", "GetDesktop", "QueryStreams",
        "QueryStreams",   "GetStreamAttribute", "OpenStream", "SetStream",  "AttachStreamRegion",
        "AttachCameraEx", "GetCameraEx",        "FreeVWAPI"};
    ASSERT_EQ(CallNames(calls), expected);

    // A sizeless record is still logged field by field: width 0, flags in hex and the colour key
    // as three numbers.
    EXPECT_EQ(calls[0].Num("width"), 0);
    EXPECT_EQ(calls[0].Arg("flags"), "0x800");
    EXPECT_EQ(calls[0].Arg("colorKey"), "0,0,0");
    EXPECT_EQ(calls[1].Arg("engines"), "null");  // the count query
    EXPECT_EQ(calls[1].result, "2");
    EXPECT_EQ(calls[2].Arg("engines"), "out");
    EXPECT_EQ(calls[6].Num("id"), 317);  // the stream id, not the input index 3
    EXPECT_EQ(calls[6].Num("attribute"), 23);
    EXPECT_EQ(calls[7].Num("board"), 2);
    EXPECT_EQ(calls[7].Num("input"), 0);

    const LoggedCall& set = calls[8];
    EXPECT_EQ(set.Num("id"), 317);
    EXPECT_EQ(set.Num("recordId"), 317);
    EXPECT_EQ(set.Arg("settings"), "0x10000");
    EXPECT_EQ(set.Arg("kind"), "0x300");
    EXPECT_EQ(set.Arg("crop"), "0,0,0,0");
    EXPECT_EQ(set.Arg("outputBounds"), "0,0,1920,1080");
    EXPECT_EQ(set.Arg("status"), "0x80000401");
    EXPECT_EQ(set.result, "1");

    EXPECT_EQ(calls[9].Arg("region"), "0,0,640,360");
    EXPECT_EQ(calls[9].Arg("window"), "4194307");

    const LoggedCall& attach = calls[10];
    EXPECT_EQ(attach.Arg("user"), "viewer");
    EXPECT_EQ(attach.Arg("ip"), "10.1.2.3");
    EXPECT_EQ(attach.Arg("password"), "***");
    EXPECT_EQ(attach.Arg("rtsp"), "");
    // Only the hex prefix is checked, because the module address changes from run to run.
    EXPECT_EQ(calls[12].Arg("module").substr(0, 2), "0x");

    // Neither the camera's password nor the one in the wall file is written anywhere.
    const std::string logText = FileText(wall.LogPath());
    // Both the call log and the captured stderr are searched. The search covers the full camera
    // password, its "pa55" prefix, and the password named in the wall file.
    for (const std::string& secret : {std::string(kPassword), std::string("pa55"), std::string("wall-secret-17")}) {
        EXPECT_EQ(logText.find(secret), std::string::npos) << secret;
        EXPECT_EQ(errText.find(secret), std::string::npos) << secret;
    }
}

TEST(CallLog, TextsAreQuotedAndEscaped)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    CameraRecord camera = {};
    std::strcpy(camera.user, "a \"b\"\\c\td");
    std::strcpy(camera.rtsp, "rtsp://cam -> x");
    wall.Api().AttachCameraEx(318, &camera);
    const auto calls = CallsNamed(wall.ReadLog(), "AttachCameraEx");
    ASSERT_EQ(calls.size(), 1u);
    // In the raw line, quotes and backslashes get a backslash and the tab becomes \x09. Arg undoes
    // this, so it returns the original text.
    EXPECT_NE(calls[0].line.find("user=\"a \\\"b\\\"\\\\c\\x09d\""), std::string::npos) << calls[0].line;
    EXPECT_EQ(calls[0].Arg("user"), "a \"b\"\\c\td");
    EXPECT_EQ(calls[0].Arg("rtsp"), "rtsp://cam -> x");
    EXPECT_EQ(calls[0].result, "1");
}

TEST(CallLog, ConcurrentCallsWriteWholeLines)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();
    // Each thread uses its own stream id. 4 threads times 150 rounds times 3 calls makes 1800
    // lines.
    constexpr int kThreads = 4;
    constexpr int kCalls = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&api, t] {
            const std::int32_t ids[4] = {101, 102, 205, 317};
            for (int i = 0; i < kCalls; ++i) {
                StreamRecord r = {};
                api.GetStream(ids[t], &r);
                r.brightness = i;
                api.SetStream(ids[t], &r);
                api.GetNumFrameRendered(ids[t]);
            }
        });
    }
    for (auto& th : threads)
        th.join();

    const auto calls = wall.ReadLog();
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kThreads * kCalls * 3));
    const std::set<std::string> names = {"GetStream", "SetStream", "GetNumFrameRendered"};
    // Each line must parse to a known name with a result and an id, which shows that no two writes
    // were mixed into one line.
    for (const auto& c : calls) {
        ASSERT_TRUE(names.count(c.name)) << c.line;
        ASSERT_FALSE(c.result.empty()) << c.line;
        ASSERT_TRUE(c.Has("id")) << c.line;
    }
    EXPECT_EQ(CallsNamed(calls, "SetStream").size(), static_cast<std::size_t>(kThreads * kCalls));
}

}  // namespace
