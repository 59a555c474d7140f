/*
 * Carries out a parsed CommandLine: it opens the frame-rate logs, then, by mode, returns to show
 * the window, restores a layout, starts the 500 ms cycle timer, or sets the test flags and a
 * one-shot test timer through StartTest, hiding the main window in every mode but Normal. The
 * shutdown flags and counts set here are what the layout test host reports; ResetStartModes clears
 * them together with the layout test counters.
 */
#include "StartModes.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>

#include "app/CommandLine.h"
#include "app/tsFrame.h"
#include "layouts/LayoutRestorePanel.h"
#include "remote/CycleMode.h"
#include "remote/FrameRates.h"
#include "remote/LayoutTestMode.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"

bool g_testShutdown = false;
bool g_testRestart = false;
bool g_testMixed = false;
std::int32_t g_shutdownAfter = 0;
std::int32_t g_restartAfter = 0;
std::int32_t g_mixedAfter = 0;

namespace {

// The restore options of "/async": a batch-free restore that shows each window.
void CheckRestoreAsync() { g_mainFrame->GetRestorePanel().ChooseAsyncShowingWindows(); }

// The first tick comes as soon as the event loop runs.
void StartTestTimer()
{
    g_testTimer = new wxTimer(g_mainFrame, TIMER_TEST);
    g_testTimer->StartOnce(1);
}

void StartTest(const CommandLine& line)
{
    g_testPeriod = line.testPeriodMs;
    switch (line.mode) {
    case StartMode::Test:
    case StartMode::TestMove:
        if (line.async)
            CheckRestoreAsync();
        g_mainFrame->GetLayoutTest().SetPassCount(line.passCount);
        g_testMove = line.mode == StartMode::TestMove;
        break;
    case StartMode::TestShutdown:
        g_shutdownAfter = line.loadsBefore;
        g_testShutdown = true;
        break;
    case StartMode::TestRestart:
        g_restartAfter = line.loadsBefore;
        g_testRestart = true;
        break;
    case StartMode::TestMixed:
        g_mixedAfter = line.loadsBefore;
        g_testMixed = true;
        break;
    // Normal, Load and Cycle never reach here through ApplyCommandLine; the early return leaves
    // g_testMode and the test timer untouched.
    default: return;
    }
    g_testMode = true;
    g_showRates = true;
    StartTestTimer();
}

}  // namespace

bool ApplyCommandLine(const CommandLine& line)
{
    // First the log, so that a "/load" restore already writes its line to it.
    for (const std::string& file : line.logFiles)
        g_mainFrame->OpenLogFile(wxString::FromUTF8(file));
    if (line.logIntervalMs != 0)
        g_mainFrame->GetFrameRates().SetLogInterval(line.logIntervalMs);

    switch (line.mode) {
    case StartMode::Normal: return true;
    case StartMode::Load: {
        g_mainFrame->Hide();
        const wxFileName path = g_mainFrame->GetLayoutPath(wxString::FromUTF8(line.layoutName));
        // A missing layout file is skipped without a message, and the window stays hidden either
        // way.
        if (path.FileExists())
            g_mainFrame->RestoreLayout(path.GetFullPath());
        return false;
    }
    case StartMode::Cycle:
        g_showRates = true;
        g_cycleMode = true;
        g_cycleTimer = new wxTimer(g_mainFrame, TIMER_CYCLE);
        // Unlike the one-shot test timer, this one repeats every 500 ms.
        g_cycleTimer->Start(500);
        g_mainFrame->Hide();
        return false;
    default:
        StartTest(line);
        g_mainFrame->Hide();
        return false;
    }
}

void ResetStartModes()
{
    // g_testMode, g_testMove, g_cycleMode and g_testPeriod are not touched here.
    g_testShutdown = g_testRestart = g_testMixed = false;
    g_shutdownAfter = g_restartAfter = g_mixedAfter = 0;
    ResetLayoutTestCounters();
}
