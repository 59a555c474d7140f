// The layout test timer: the layouts loaded in name order pass after pass, the
// banner of each load, the end of the run, and the shutdown and restart
// requests (recorded by the stand-in, never carried out). On a display of its
// own: the banner is read off the screen, where another test's window could lie.
#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartModes.h"
#include "app/tsFrame.h"
#include "layouts/LayoutLoadRequest.h"
#include "remote/LayoutTestMode.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/ScreenArea.h"
#include "wall/CustomEvents.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The layout files named by the "Loading layout" lines of a frame-rate log, in order.
std::vector<std::string> LoadedLayouts(const std::string& log)
{
    std::vector<std::string> loaded;
    const std::string text = ReadAll(log);
    const std::string marker = " Loading layout ";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::string path = text.substr(start, text.find("\r\n", start) - start);
        loaded.push_back(path.substr(path.rfind('/') + 1));
    }
    return loaded;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What the screen shows in the banner's place, counted by colour.
struct ScreenColours {
    bool read = false;
    int red = 0;    // the banner's own red
    int white = 0;  // the text's white
    int dark = 0;   // black, or anything dark: nothing painted
    wxRect whiteBounds;
};

// The screen in the area, counted by colour.
ScreenColours ColoursOnScreen(const wxRect& area)
{
    ScreenColours colours;
    const ScreenArea screen = ReadScreenArea(area);
    colours.read = !screen.pixels.empty();
    for (int y = 0; colours.read && y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const wxColour& c = screen.At(x, y);
            if (c == wxColour(255, 0, 0)) {
                ++colours.red;
            } else if (c.Red() > 240 && c.Green() > 240 && c.Blue() > 240) {
                colours.whiteBounds =
                    colours.white++ == 0 ? wxRect(x, y, 1, 1) : colours.whiteBounds.Union(wxRect(x, y, 1, 1));
            } else if (c.Red() < 100 && c.Green() < 100 && c.Blue() < 100) {
                ++colours.dark;
            }
        }
    return colours;
}

// The banner as the load found it.
struct SeenBanner {
    bool found = false;
    std::string text;
    wxSize size;
    wxPoint position;
    int points = 0;
    bool bold = false;
    wxColour foreground;
    wxColour background;
    bool taskbarEntry = true;
    ScreenColours screen;
};

// Looks at the screen when the test timer's load arrives, then lets the load run.
class BannerWatch : public wxEvtHandler {
public:
    std::vector<SeenBanner> seen;

    bool TryBefore(wxEvent& event) override
    {
        if (event.GetEventType() == tsEVT_LOAD_LAYOUT)
            seen.push_back(Find());
        return false;
    }

private:
    static SeenBanner Find()
    {
        SeenBanner banner;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window->GetLabel() != "Input" || window->GetSize() != wxSize(400, 75) || !window->IsShown())
                continue;
            for (wxWindow* child : window->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                    banner.found = true;
                    banner.text = text->GetLabel().utf8_string();
                    banner.size = window->GetSize();
                    banner.position = window->GetPosition();
                    banner.points = text->GetFont().GetPointSize();
                    banner.bold = text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
                    banner.foreground = text->GetForegroundColour();
                    banner.background = text->GetBackgroundColour();
                    banner.taskbarEntry = !window->HasFlag(wxFRAME_NO_TASKBAR);
                    banner.screen = ColoursOnScreen(wxRect(window->GetPosition(), window->GetSize()));
                }
        }
        return banner;
    }
};

class LayoutTestRun : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Never a real power-off: the requests go to the recorder, into the test's own file.
        const char* source = std::getenv("PANOPLY_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        m_guard.Set("PANOPLY_SHUTDOWN_COMMAND", std::string(source) + "/scripts/record-shutdown");
        m_guard.Set("PANOPLY_SHUTDOWN_RECORD", TestFile("shutdown-requests.log"));
    }

    bool StartWith(const std::vector<std::string>& arguments, const std::vector<LayoutSpec>& layouts,
                   bool makeFolder = true)
    {
        Options options;
        options.arguments = arguments;
        options.prepare = [this, layouts, makeFolder](const std::string&) {
            if (makeFolder)
                WriteLayouts(DataDir("Layouts"), layouts);
        };
        return Start(options);
    }

    // One tick of the test timer, as the timer delivers it.
    static void Tick()
    {
        ASSERT_NE(g_testTimer, nullptr);
        g_testTimer->Notify();
        PumpEvents();
    }

    std::string Requests() { return ReadAll(TestFile("shutdown-requests.log")); }
    std::string Log() { return TestFile("rates.txt"); }

    EnvironmentGuard m_guard;
};

TEST_F(LayoutTestRun, LoadsEveryLayoutInNameOrderForEachPassThenCloses)
{
    ASSERT_TRUE(
        StartWith({"/test", "60", "/nbpass", "2", "/logframerate", Log()}, {{"C", {2}}, {"A", {0}}, {"B", {1, 3}}}));
    // The first tick came as soon as events ran.
    ASSERT_NE(g_mainFrame, nullptr);
    for (int tick = 2; tick <= 6; ++tick)
        Tick();
    EXPECT_EQ(LoadedLayouts(Log()), (std::vector<std::string>{"A.sav", "B.sav", "C.sav", "A.sav", "B.sav", "C.sav"}));
    EXPECT_EQ(g_mainFrame->GetLayoutTest().PassCounter(), 1u);
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    EXPECT_EQ(g_frameList[0]->m_input, 2u);
    // Each load re-armed the timer with the period.
    EXPECT_TRUE(g_testTimer->IsRunning());
    EXPECT_EQ(g_testTimer->GetInterval(), 60000);

    // The seventh tick finds no layout: the program closes without loading,
    // and the close released the timer inside its own tick.
    g_testTimer->Notify();
    EXPECT_EQ(g_testTimer, nullptr);
    EXPECT_EQ(g_vwAPI, nullptr);
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
    EXPECT_EQ(LoadedLayouts(Log()).size(), 6u);
    EXPECT_EQ(Requests(), "");
}

TEST_F(LayoutTestRun, EachLoadShowsTheFileNameOnARedBannerForOneTick)
{
    ASSERT_TRUE(StartWith({"/test", "60"}, {{"Lobby.old", {0}}, {"Wall", {1}}}));
    ASSERT_NE(g_mainFrame, nullptr);
    BannerWatch watch;
    g_mainFrame->PushEventHandler(&watch);
    Tick();
    g_mainFrame->PopEventHandler();
    ASSERT_EQ(watch.seen.size(), 1u);
    const SeenBanner& banner = watch.seen[0];
    ASSERT_TRUE(banner.found);
    EXPECT_EQ(banner.text, "Wall.sav");
    EXPECT_EQ(banner.position, wxPoint(0, 0));
    EXPECT_EQ(banner.points, 18);
    EXPECT_TRUE(banner.bold);
    EXPECT_EQ(banner.foreground, *wxWHITE);
    EXPECT_EQ(banner.background, wxColour(255, 0, 0));
    EXPECT_FALSE(banner.taskbarEntry);
    // On the screen before the load: red, with the name in white from the
    // text's corner on; no part of it left unpainted.
    ASSERT_TRUE(banner.screen.read);
    EXPECT_GT(banner.screen.red, 400 * 75 / 2);
    EXPECT_GT(banner.screen.white, 200);
    EXPECT_EQ(banner.screen.dark, 0);
    EXPECT_GE(banner.screen.whiteBounds.x, 10);
    EXPECT_GE(banner.screen.whiteBounds.y, 5);
    // Gone after its tick.
    PumpEvents();
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(window->GetLabel() == "Input" && window->GetSize() == wxSize(400, 75));
    // The load request is cleared once the load has run.
    EXPECT_FALSE(g_loadLayoutRequest);
}

TEST_F(LayoutTestRun, ShutdownFollowsTheLoadOfTickNPlusOne)
{
    ASSERT_TRUE(StartWith({"/testshutdown", "2"}, {{"A", {0}}, {"B", {1}}}));
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_EQ(g_shutdownTicks, 1);
    Tick();
    EXPECT_EQ(Requests(), "");
    ASSERT_NE(g_testTimer, nullptr);
    g_testTimer->Notify();  // the third tick: load, log line, request, close
    EXPECT_EQ(g_vwAPI, nullptr);
    EXPECT_EQ(g_testTimer, nullptr);
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
    const std::string log = ReadAll(DataDir("log.txt"));
    EXPECT_EQ(Count(log, " - System Shutdown...\r\n"), 1u) << log;
    EXPECT_EQ(Count(log, "\r\n"), 1u);
    EXPECT_EQ(Count(log, "Restart"), 0u);
    // The recorder runs in the background.
    EXPECT_TRUE(PumpUntil([this] { return Requests().find("shutdown") != std::string::npos; }, 5000ms)) << Requests();
    EXPECT_EQ(Count(Requests(), "\n"), 1u);
}

TEST_F(LayoutTestRun, RestartAfterTheFirstLoadAppendsToTheLog)
{
    ASSERT_TRUE(StartWith({"/testrestart", "0"}, {{"A", {0}}}, true));
    // It all happened on the first tick, during start-up's events.
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
    EXPECT_TRUE(PumpUntil([this] { return Requests().find("restart") != std::string::npos; }, 5000ms)) << Requests();
    EXPECT_EQ(Count(ReadAll(DataDir("log.txt")), " - System Restart...\r\n"), 1u);
}

TEST_F(LayoutTestRun, NoLayoutEndsTheTestAtTheFirstTick)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "empty folder" : "no folder");
        ASSERT_TRUE(StartWith({"/test"}, {}, folder));
        EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
        EXPECT_EQ(g_testTimer, nullptr);
        Stop();
    }
}

// Once the test has ended the program, no shutdown or restart is asked for,
// even when its count is reached on that very tick.
TEST_F(LayoutTestRun, NothingIsRequestedAfterTheTestEnded)
{
    ASSERT_TRUE(StartWith({"/testrestart", "0"}, {}));
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
    PumpEvents(300ms);
    EXPECT_EQ(Requests(), "");
    EXPECT_EQ(ReadAll(DataDir("log.txt")), "");
}

}  // namespace
