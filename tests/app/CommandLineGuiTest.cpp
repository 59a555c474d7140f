// Start-up with a command line: each mode's flags, timers and main window, the
// "/load" restore and the frame-rate log it opens first.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartModes.h"
#include "app/tsFrame.h"
#include "remote/CycleMode.h"
#include "remote/FrameRates.h"
#include "remote/LayoutTestMode.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CommandLineTest : public MainWindowTest {
protected:
    // A layout of one window per input given, in the header-less form,
    // written into the Layouts folder as each start makes the data folder anew.
    void WriteLayout(const std::string& name, const std::vector<int>& inputs) { m_layouts.push_back({name, inputs}); }

    bool StartWith(const std::vector<std::string>& arguments)
    {
        Options options;
        options.arguments = arguments;
        options.prepare = [this](const std::string&) { WriteLayouts(DataDir("Layouts"), m_layouts); };
        return Start(options);
    }

private:
    std::vector<LayoutSpec> m_layouts;

protected:
    static bool Checked(const char* name)
    {
        const wxCheckBox* box = FindControl<wxCheckBox>(name);
        return box && box->GetValue();
    }
};

TEST_F(CommandLineTest, LoadRestoresTheLayoutWithTheMainWindowHiddenAndLogsItFirst)
{
    WriteLayout("Lobby", {0, 2});
    const std::string log = TestFile("rates.txt");
    ASSERT_TRUE(StartWith({"/load", "Lobby", "/logframerate", log}));
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_FALSE(g_mainFrame->IsShown());
    ASSERT_EQ(g_frameList.GetCount(), 2u);
    EXPECT_EQ(g_frameList[0]->m_input, 0u);
    EXPECT_EQ(g_frameList[1]->m_input, 2u);
    EXPECT_TRUE(g_mainFrame->GetFrameRates().LogFile().IsOpened());
    // The log was open before the restore, which wrote its line.
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find(" Loading layout " + DataDir("Layouts/Lobby.sav") + "\r\n"), std::string::npos) << text;
    // "/load" is no test: the timers and flags stay as they were.
    EXPECT_EQ(g_testTimer, nullptr);
    EXPECT_EQ(g_cycleTimer, nullptr);
    EXPECT_FALSE(g_testMode);
    EXPECT_FALSE(g_showRates);
    EXPECT_TRUE(modals.shown.size() <= 1u);  // at most the rendering-mode warning
}

TEST_F(CommandLineTest, LoadOfAMissingOrEmptyNameRestoresNothingAndStaysHidden)
{
    WriteLayout("Lobby", {0});
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/load", "Nowhere"}, std::vector<std::string>{"/load"}}) {
        SCOPED_TRACE(arguments.size());
        ASSERT_TRUE(StartWith(arguments));
        EXPECT_FALSE(g_mainFrame->IsShown());
        EXPECT_TRUE(g_frameList.IsEmpty());
        Stop();
    }
}

TEST_F(CommandLineTest, TestMoveSetsItsModeTimerAndRestoreBoxes)
{
    WriteLayout("A", {0});
    ASSERT_TRUE(StartWith({"/testmove", "/async", "/nbpass", "4", "30"}));
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_FALSE(g_mainFrame->IsShown());
    EXPECT_TRUE(g_testMode);
    EXPECT_TRUE(g_testMove);
    EXPECT_TRUE(g_showRates);
    EXPECT_FALSE(g_cycleMode);
    EXPECT_EQ(g_testPeriod, 30000);
    EXPECT_EQ(g_mainFrame->GetLayoutTest().PassCount(), 4u);
    EXPECT_TRUE(Checked("ID_RESTORE_ASYNC"));
    EXPECT_TRUE(Checked("ID_RESTORE_SHOW_WINDOW"));
    EXPECT_TRUE(FindControl<wxCheckBox>("ID_RESTORE_SHOW_WINDOW")->IsEnabled());
    // The first tick has loaded the first layout and re-armed the timer with the period.
    ASSERT_NE(g_testTimer, nullptr);
    EXPECT_EQ(g_testTimer->GetId(), TIMER_TEST);
    EXPECT_EQ(g_testTimer->GetOwner(), g_mainFrame);
    EXPECT_TRUE(g_testTimer->IsRunning());
    EXPECT_TRUE(g_testTimer->IsOneShot());
    EXPECT_EQ(g_testTimer->GetInterval(), 30000);
    EXPECT_EQ(g_frameList.GetCount(), 1u);
}

// "/testmixed" re-arms its timer with 0 ms, which an in-process event pump
// never gets past: its run is an end-to-end test.
TEST_F(CommandLineTest, ShutdownModesTakeTheirCountAndPeriod)
{
    WriteLayout("A", {0});
    struct Case {
        std::vector<std::string> arguments;
        const bool* flag;
        const std::int32_t* count;
        std::int32_t expectedCount;
        std::int32_t period;
    } cases[] = {
        {{"/testshutdown"}, &g_testShutdown, &g_shutdownAfter, 15, 60000},
        {{"/testrestart", "7", "/async"}, &g_testRestart, &g_restartAfter, 7, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        ASSERT_TRUE(StartWith(c.arguments));
        ASSERT_NE(g_mainFrame, nullptr);
        EXPECT_FALSE(g_mainFrame->IsShown());
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(g_testShutdown + g_testRestart + g_testMixed, 1);
        EXPECT_EQ(*c.count, c.expectedCount);
        EXPECT_EQ(g_testPeriod, c.period);
        EXPECT_TRUE(g_testMode);
        EXPECT_TRUE(g_showRates);
        EXPECT_FALSE(Checked("ID_RESTORE_ASYNC"));
        ASSERT_NE(g_testTimer, nullptr);
        Stop();
    }
}

TEST_F(CommandLineTest, CycleStartsItsTimerOnly)
{
    ASSERT_TRUE(StartWith({"/cycle", "/test"}));
    EXPECT_FALSE(g_mainFrame->IsShown());
    EXPECT_TRUE(g_cycleMode);
    EXPECT_TRUE(g_showRates);
    EXPECT_FALSE(g_testMode);
    EXPECT_EQ(g_testTimer, nullptr);
    ASSERT_NE(g_cycleTimer, nullptr);
    EXPECT_EQ(g_cycleTimer->GetId(), TIMER_CYCLE);
    EXPECT_TRUE(g_cycleTimer->IsRunning());
    EXPECT_FALSE(g_cycleTimer->IsOneShot());
    EXPECT_EQ(g_cycleTimer->GetInterval(), 500);
    // Its ticks do nothing yet, and the close sequence takes it down.
    PumpEvents(std::chrono::milliseconds(600));
    CloseMainWindow();
    EXPECT_EQ(g_cycleTimer, nullptr);
}

TEST_F(CommandLineTest, LogWithoutModeIsANormalStart)
{
    const std::string log = TestFile("rates.txt");
    std::ofstream(log) << "earlier line\r\n";
    ASSERT_TRUE(StartWith({"/logframerate", log, "3"}));
    EXPECT_TRUE(g_mainFrame->IsShown());
    EXPECT_TRUE(g_mainFrame->GetFrameRates().LogFile().IsOpened());
    EXPECT_EQ(g_mainFrame->GetFrameRates().LogInterval(), 3000);
    EXPECT_FALSE(g_testMode);
    // Opened for appending: what the file held stays.
    EXPECT_EQ(ReadAll(log), "earlier line\r\n");
}

TEST_F(CommandLineTest, ALaterLogOpensInPlaceOfTheEarlierOne)
{
    const std::string first = TestFile("first.txt");
    const std::string second = TestFile("second.txt");
    WriteLayout("Lobby", {0});
    ASSERT_TRUE(StartWith({"/load", "Lobby", "/logframerate", first, "/logframerate", second}));
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(ReadAll(first), "");
    EXPECT_NE(ReadAll(second).find("Loading layout"), std::string::npos);
}

TEST_F(CommandLineTest, ALogThatCannotBeOpenedLeavesLoggingOffSilently)
{
    ASSERT_TRUE(StartWith({"/logframerate", TestFile("no/such/folder/rates.txt")}));
    EXPECT_FALSE(g_mainFrame->GetFrameRates().LogFile().IsOpened());
    PumpEvents(std::chrono::milliseconds(50));
    EXPECT_TRUE(modals.shown.size() <= 1u);  // at most the rendering-mode warning
}

}  // namespace
