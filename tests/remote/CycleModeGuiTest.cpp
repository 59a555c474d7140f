// The cycle mode on the simulated wall: the first run's windows and the
// placement message, the windows usable while it waits, the cameras
// re-attached and the records re-applied on later runs with their delays, the
// file-missing question, and the timer's period after each run.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tsFrame.h"
#include "remote/CycleMode.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

// The test's stand-ins for the file beside the executable and the GUI thread's sleep.
std::string g_testCycleFile;
std::vector<std::pair<std::int32_t, std::int32_t>> g_sleeps;  // (section, ms)
std::string TestCycleFile() { return g_testCycleFile; }
void RecordSleep(std::int32_t ms) { g_sleeps.emplace_back(g_cycleSection, ms); }

// Input 0: graphics (id 101); inputs 1, 2: IP board 1 in the D1 mode (411,
// 412); inputs 3, 4: IP board 2 in the dynamic mode (521, 522).
const char* const kTwoSections =
    "[General]\n"
    "SectionCount = 2\n"
    "CycleTime = 0\n"
    "Delay = 2\n"
    "[Test1]\n"
    "Cam2 = 3|10.0.0.21|554|12|rtsp / Tcp|1|0\n"
    "Cam10 = 1|10.0.0.11|0|12|RTP/XYZ|2|1\r\n"
    "Cam3 = 0|10.0.0.5|0|12|RTP|0|0\n"
    "Skip = -1|10.0.0.9|0|12|RTP|0|0\n"
    "[Test2]\n"
    "A = 2|0.0.0.0|0|0|RTP|0|0\n"
    "B = 1||0|0|RTP|0|0\n"
    "C = 9|10.0.0.9|0|12|RTP|0|0\n"
    "D = 4|10.0.0.9|80x|12|RTP|0|0\n"
    "E = 4|10.0.0.9|0|12|RTP|0\n";

class CycleModeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        ResetCycleState();
        g_sleeps.clear();
        g_testCycleFile = TestFile("Tests.ini");
        g_cycleEnvironment = CycleEnvironment{TestCycleFile, RecordSleep};
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        g_cycleEnvironment = DefaultCycleEnvironment();
        ResetCycleState();
    }

    void WriteCycleFile(const std::string& text) { std::ofstream(g_testCycleFile, std::ios::binary) << text; }

    // Starts in cycle mode and takes the timer over: the test ticks it.
    void StartCycling()
    {
        Options options;
        options.wall = "cycle.ini";
        options.arguments = {"/cycle"};
        ASSERT_TRUE(Start(options));
        ASSERT_NE(g_cycleTimer, nullptr);
        ASSERT_TRUE(g_cycleTimer->IsRunning());
        EXPECT_EQ(g_cycleTimer->GetInterval(), 500);
        g_cycleTimer->Stop();
        ASSERT_EQ(g_cycleSection, 0) << "the timer ticked during start-up";
    }

    // One tick as the timer delivers it; the period it re-armed the timer
    // with, -1 when it left the timer stopped. The test stops it again.
    static int Tick()
    {
        if (!g_cycleTimer)
            return -2;
        g_cycleTimer->Notify();
        const int period = g_cycleTimer && g_cycleTimer->IsRunning() ? g_cycleTimer->GetInterval() : -1;
        PumpEvents();
        if (g_cycleTimer)
            g_cycleTimer->Stop();
        return period;
    }

    // The camera, record and apply calls since the mark, each with its id.
    std::vector<std::string> CameraCalls(std::size_t mark, bool withApply) const
    {
        std::vector<std::string> out;
        for (const std::string& call : CameraCalls(mark))
            if (withApply || call.rfind("SetStream", 0) != 0)
                out.push_back(call);
        return out;
    }

    // The camera, record and apply calls since the mark, each with its id.
    std::vector<std::string> CameraCalls(std::size_t mark) const
    {
        std::vector<std::string> out;
        for (const LoggedCall& call : CallsFrom(mark)) {
            if (call.name == "AttachCameraEx")
                out.push_back("AttachCameraEx " + call.Arg("id") + " ip=" + call.Arg("ip") +
                              " port=" + call.Arg("port") + " type=" + call.Arg("type") +
                              " protocol=" + call.Arg("protocol") + " format=" + call.Arg("format") +
                              " channel=" + call.Arg("channel") + " async=" + call.Arg("async"));
            else if (call.name == "GetIPInputMode")
                out.push_back("GetIPInputMode " + call.Arg("board"));
            else if (call.name == "GetStream" || call.name == "SetStream")
                out.push_back(call.name + " " + call.Arg("id"));
        }
        return out;
    }

    static std::vector<std::string> Windows()
    {
        std::vector<std::string> out;
        for (StreamFrame* frame : g_frameList)
            out.push_back(frame->GetTitle().utf8_string() + " " + std::to_string(frame->GetPosition().x) + "," +
                          std::to_string(frame->GetPosition().y) + " " + std::to_string(frame->GetSize().x) + "x" +
                          std::to_string(frame->GetSize().y));
        return out;
    }
};

TEST_F(CycleModeTest, FirstRunOpensTheWindowsLaterRunsReattachCamerasAndWaitAfterEveryEntry)
{
    WriteCycleFile(kTwoSections);
    StartCycling();
    EXPECT_TRUE(g_cycleMode);

    // First run, Test1, keys in byte order: Cam10, Cam2, Cam3, Skip.
    std::size_t mark = Mark();
    EXPECT_EQ(Tick(), 100) << "CycleTime 0 is 100 ms";
    EXPECT_EQ(g_cycleSection, 1);
    EXPECT_EQ(Windows(),
              (std::vector<std::string>{"Input 1 0,0 400x300", "Input 3 0,0 400x300", "Input 0 0,0 400x300"}));
    // Board 1 (D1) re-reads the input alone, board 2 (dynamic) both of its
    // inputs; the graphics input gets no camera.
    EXPECT_EQ(CameraCalls(mark, false),
              (std::vector<std::string>{
                  "AttachCameraEx 411 ip=10.0.0.11 port=0 type=12 protocol=0x1 format=2 channel=1 async=0",
                  "GetIPInputMode 1", "GetStream 411",
                  "AttachCameraEx 521 ip=10.0.0.21 port=554 type=12 protocol=0x60 format=1 channel=0 async=0",
                  "GetIPInputMode 2", "GetStream 521", "GetStream 522"}));
    std::vector<std::string> attached;
    for (const LoggedCall& call : CallsFrom(mark))
        if (call.name.rfind("AttachStream", 0) == 0)
            attached.push_back(call.name + " " + call.Arg("id"));
    EXPECT_EQ(attached, (std::vector<std::string>{"AttachStream 411", "AttachStream 521", "AttachStream 101"}));
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].caption, "Panoply-Manager ** Place Windows **");
    EXPECT_EQ(modals.shown[0].message, "Place the windows in desired location and then press OK");
    EXPECT_EQ(modals.shown[0].style & (wxOK | wxICON_WARNING), wxOK | wxICON_WARNING);
    EXPECT_TRUE(g_sleeps.empty()) << "the first run does not wait";

    // Test2: no address, an empty one, an input outside the table, a bad
    // number and six fields attach nothing; the one input with a window is
    // applied again; every entry costs the Delay.
    mark = Mark();
    EXPECT_EQ(Tick(), 100);
    EXPECT_EQ(g_cycleSection, 2);
    EXPECT_EQ(CameraCalls(mark), (std::vector<std::string>{"SetStream 411"}));
    EXPECT_EQ(g_sleeps, (std::vector<std::pair<std::int32_t, std::int32_t>>(5, {2, 2000})));
    EXPECT_EQ(Windows().size(), 3u);

    // Test1 again: the cameras re-attached with the same records, each input
    // with a window applied, no new window, no second placement message.
    g_sleeps.clear();
    mark = Mark();
    EXPECT_EQ(Tick(), 100);
    EXPECT_EQ(g_cycleSection, 1);
    EXPECT_EQ(CameraCalls(mark),
              (std::vector<std::string>{
                  "AttachCameraEx 411 ip=10.0.0.11 port=0 type=12 protocol=0x1 format=2 channel=1 async=0",
                  "GetIPInputMode 1", "GetStream 411", "SetStream 411",
                  "AttachCameraEx 521 ip=10.0.0.21 port=554 type=12 protocol=0x60 format=1 channel=0 async=0",
                  "GetIPInputMode 2", "GetStream 521", "GetStream 522", "SetStream 521", "SetStream 101"}));
    EXPECT_EQ(g_sleeps, (std::vector<std::pair<std::int32_t, std::int32_t>>(4, {1, 2000})));
    EXPECT_EQ(Windows().size(), 3u);
    EXPECT_EQ(modals.shown.size(), 1u);
}

// The placement message is a system box without owner: while it waits for OK
// nothing disables the windows or holds the input, the operator may close a
// window, and no section runs, not even on a tick that comes meanwhile.
// A camera attached by an entry brings the input list in use up to date
// within the run; an entry without a camera leaves the lists alone.
TEST_F(CycleModeTest, AnAttachedCameraRefreshesTheInputListInUse)
{
    struct Case {
        const char* entry;
        int input;
        int refreshed;  // of the two create panels' input choices
    };
    const Case cases[] = {
        {"Cam = 1|10.0.0.11|0|12|RTP|0|0\n", 1, 1},  // an IP input: the camera is attached
        {"Cam = 0|10.0.0.5|0|12|RTP|0|0\n", 0, 0},   // the graphics input gets no camera
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteCycleFile(std::string("[General]\nSectionCount = 1\n[Test1]\n") + c.entry);
        StartCycling();
        const char* const choices[] = {"ID_CREATE_INPUT", "ID_CREATE_INPUTEASY"};
        for (const char* name : choices) {
            wxChoice* choice = FindControl<wxChoice>(name);
            ASSERT_NE(choice, nullptr);
            ASSERT_GT(choice->GetCount(), static_cast<unsigned>(c.input));
            choice->SetString(c.input, "stale");
        }
        g_cycleTimer->Notify();
        // The label as the input's records stand after the attach.
        const wxString label = wxString::FromUTF8(g_mainFrame->FormatInputLabel(static_cast<unsigned>(c.input)));
        int refreshed = 0;
        for (const char* name : choices)
            refreshed += FindControl<wxChoice>(name)->GetString(c.input) == label ? 1 : 0;
        EXPECT_EQ(refreshed, c.refreshed);
        Stop();
        ResetCycleState();
    }
}

TEST_F(CycleModeTest, WhileThePlacementMessageWaitsTheWindowsStayUsableAndNoSectionRuns)
{
    WriteCycleFile("[General]\nCycleTime = 2\n[Test1]\nA = 0|0.0.0.0|0|0|RTP|0|0\nB = 1|0.0.0.0|0|0|RTP|0|0\n");
    StartCycling();
    modals.answer = wxID_NONE;  // shown for real: the steps answer it
    bool grabbed = true, timerRunning = true;
    std::vector<bool> enabled;
    std::int32_t sectionAfterTick = -1;
    std::size_t boxesAfterTick = 0;
    TimedSteps steps({[&] {
                          grabbed = gtk_grab_get_current() != nullptr;
                          for (StreamFrame* frame : g_frameList)
                              enabled.push_back(frame->IsEnabled());
                          timerRunning = g_cycleTimer->IsRunning();
                          g_cycleTimer->Notify();
                          sectionAfterTick = g_cycleSection;
                          boxesAfterTick = modals.shown.size();
                          // The operator closes the window of input 1 (its close
                          // takes it off the list: found first, closed after).
                          StreamFrame* closing = nullptr;
                          for (StreamFrame* frame : g_frameList)
                              if (frame->m_input == 1)
                                  closing = frame;
                          if (closing)
                              closing->Close();
                      },
                      [] { EXPECT_TRUE(ClickButton(ShownDialog(kCyclePlaceCaption), wxID_OK)); }});
    TimedSteps rescue({[] {
        ADD_FAILURE() << "the placement message was still up";
        ForceCloseDialog(kCyclePlaceCaption);
    }});
    modals.whileOpen = [&](wxDialog*) {
        steps.Start(50);
        rescue.StartOnce(10000);
    };
    g_cycleTimer->Notify();
    rescue.Stop();
    EXPECT_TRUE(steps.Done()) << "the message ended before OK";

    EXPECT_FALSE(grabbed) << "a grab keeps the input from the windows";
    EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
    EXPECT_FALSE(timerRunning) << "the cycle timer ran while the message was up";
    EXPECT_EQ(sectionAfterTick, 1) << "a tick ran a section while the message was up";
    EXPECT_EQ(boxesAfterTick, 1u);
    // After OK: the period, and the window that is left.
    ASSERT_NE(g_cycleTimer, nullptr);
    EXPECT_TRUE(g_cycleTimer->IsRunning());
    EXPECT_EQ(g_cycleTimer->GetInterval(), 2000);
    g_cycleTimer->Stop();
    PumpEvents();
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Input 0 0,0 400x300"}));

    // The next run applies the input that still has its window, and no other.
    const std::size_t mark = Mark();
    modals.answer = wxID_OK;
    EXPECT_EQ(Tick(), 2000);
    EXPECT_EQ(CameraCalls(mark), (std::vector<std::string>{"SetStream 101"}));
    EXPECT_EQ(modals.shown.size(), 1u);
}

TEST_F(CycleModeTest, WithoutTheFileNoEndsTheModeAndYesLooksAgainEveryFiveSeconds)
{
    StartCycling();
    modals.answer = wxID_NO;
    EXPECT_EQ(Tick(), -1);
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].caption, "Panoply-Manager File Not Found");
    EXPECT_EQ(modals.shown[0].message, "File Not found:" + g_testCycleFile + " Try Again?");
    EXPECT_EQ(modals.shown[0].style & (wxYES_NO | wxICON_WARNING), wxYES_NO | wxICON_WARNING);
    EXPECT_TRUE(g_frameList.IsEmpty());

    // Answered Yes, the file is looked for again in 5 s; once it is there,
    // Test1 opens its windows and no placement message follows.
    modals.answer = wxID_YES;
    EXPECT_EQ(Tick(), 5000);
    WriteCycleFile("[General]\nCycleTime = 3\n[Test1]\nK = 0|0.0.0.0|0|0|RTP|0|0\n");
    modals.shown.clear();
    EXPECT_EQ(Tick(), 3000);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Input 0 0,0 400x300"}));
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CycleModeTest, AMissingFirstSectionStillEndsTheFirstRun)
{
    WriteCycleFile("[General]\nSectionCount = 2\nDelay = -5\n[Test2]\nK = 2|10.0.0.12|0|12|UDP|0|0\n");
    StartCycling();
    Tick();
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_FALSE(g_cycleFirstPass);
    // Test2 is a later run: its camera is attached, but it opens no window
    // and its negative Delay waits nothing.
    const std::size_t mark = Mark();
    Tick();
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_EQ(CameraCalls(mark),
              (std::vector<std::string>{
                  "AttachCameraEx 412 ip=10.0.0.12 port=0 type=12 protocol=0x2 format=0 channel=0 async=0",
                  "GetIPInputMode 1", "GetStream 412"}));
    EXPECT_EQ(g_sleeps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 0}}));
}

TEST_F(CycleModeTest, TheTrayExitDuringThePlacementMessageLeavesNoTimerBehind)
{
    WriteCycleFile("[Test1]\nK = 0|0.0.0.0|0|0|RTP|0|0\n");
    StartCycling();
    modals.whileOpen = [](wxDialog*) {
        wxCommandEvent exit;
        g_mainFrame->TrayIcon().OnExit(exit);
    };
    g_cycleTimer->Notify();
    EXPECT_EQ(g_cycleTimer, nullptr);
    EXPECT_EQ(modals.shown.size(), 1u);
    // The queued close takes the program down.
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
}

}  // namespace
