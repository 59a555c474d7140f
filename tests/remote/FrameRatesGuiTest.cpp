// The rate timer of the main window: the rates every stream window paints, and
// the frame-rate log's batches on a clock the test sets, with the rates alone;
// and, with the whole program, the main window's timer ticking them and its
// close ending the log.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "remote/FrameRateLog.h"
#include "remote/FrameRates.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

wxDateTime g_now;
wxDateTime TestClock() { return g_now; }

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether a descriptor of this process refers to the file.
bool OpenInThisProcess(const std::string& path)
{
    const std::filesystem::path file = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == file)
            return true;
    }
    return false;
}

void OpenThreeWindows()
{
    for (int input : {0, 2, 0})
        ASSERT_NE(OpenAttachedStreamWindow(input, wxPoint(0, 0), wxSize(160, 120)), nullptr);
}

// The rates and their log alone, beside a frame that owns their timer, on the
// test's clock.
class FrameRatesTest : public PanelPageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start("mixed-inputs.ini", {}));  // input 2 is active but not present: not ready
        rates = std::make_unique<FrameRates>(Frame(), wxID_ANY);
        g_rateLogClock = TestClock;
        g_now = wxDateTime(16, wxDateTime::Dec, 2026, 10, 0, 0);
        rates->SetLastLogTime(g_now);
    }
    void TearDown() override
    {
        g_rateLogClock = [] { return wxDateTime::Now(); };
        rates.reset();
        PanelPageTest::TearDown();
    }

    void Tick() { rates->Tick(); }
    std::string Batches() { return ReadAll(TestFile("rates.txt")); }
    void OpenLog() { rates->OpenLogFile(TestFile("rates.txt")); }

    std::unique_ptr<FrameRates> rates;
};

// The rate timer as the main window owns it: its ticks and its log's end.
class FrameRatesWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartOnWall("mixed-inputs.ini"));
        g_rateLogClock = TestClock;
        g_now = wxDateTime(16, wxDateTime::Dec, 2026, 10, 0, 0);
        g_mainFrame->GetFrameRates().SetLastLogTime(g_now);
    }
    void TearDown() override
    {
        g_rateLogClock = [] { return wxDateTime::Now(); };
        MainWindowTest::TearDown();
    }
    void OpenLog() { g_mainFrame->OpenLogFile(TestFile("rates.txt")); }
};

TEST_F(FrameRatesTest, ShownRatesFollowTheBindingAndDropToZeroForInputsNotReady)
{
    OpenThreeWindows();
    ASSERT_TRUE(g_vwAPI->IsStreamReady(0));
    ASSERT_FALSE(g_vwAPI->IsStreamReady(2));
    // The binding measures the rates every two seconds once the stream is open.
    ASSERT_TRUE(PumpUntil([] { return g_vwAPI->GetRenderedFps(0) > 0; }, std::chrono::milliseconds(8000)));
    for (StreamFrame* frame : g_frameList)
        frame->m_shownRendered = frame->m_shownCaptured = 77;
    g_showRates = true;
    Tick();
    EXPECT_EQ(g_frameList[0]->m_shownRendered, g_vwAPI->GetRenderedFps(0));
    EXPECT_EQ(g_frameList[0]->m_shownCaptured, g_vwAPI->GetCapturedFps(0));
    EXPECT_EQ(g_frameList[1]->m_shownRendered, 0);
    EXPECT_EQ(g_frameList[1]->m_shownCaptured, 0);
    EXPECT_EQ(g_frameList[2]->m_shownRendered, g_vwAPI->GetRenderedFps(0));
}

TEST_F(FrameRatesTest, DisplayOffKeepsTheShownRatesButTheLogRuns)
{
    OpenThreeWindows();
    OpenLog();
    for (StreamFrame* frame : g_frameList)
        frame->m_shownRendered = frame->m_shownCaptured = 77;
    g_showRates = false;
    g_now += wxTimeSpan::Seconds(1);
    Tick();
    for (StreamFrame* frame : g_frameList) {
        EXPECT_EQ(frame->m_shownRendered, 77);
        EXPECT_EQ(frame->m_shownCaptured, 77);
    }
    EXPECT_NE(Batches(), "");
}

TEST_F(FrameRatesTest, BatchesNumberWindowsByListPositionAndFollowTheClock)
{
    OpenThreeWindows();
    std::ofstream(TestFile("rates.txt"), std::ios::binary) << "older\r\n";
    OpenLog();
    // Within the second of the last batch: nothing.
    Tick();
    EXPECT_EQ(Batches(), "older\r\n");

    g_now += wxTimeSpan::Seconds(1);
    Tick();
    const std::string when = FormatLogTime(g_now);
    const std::string text = Batches();
    ASSERT_EQ(text.rfind("older\r\n", 0), 0u) << "appended, not truncated";
    const std::string batch = text.substr(7);
    const std::string first = when + " Stream 0 : R=";
    const std::string third = when + " Stream 2 : R=";
    ASSERT_EQ(batch.rfind(first, 0), 0u) << batch;
    EXPECT_NE(batch.find("\r\n" + third), std::string::npos) << batch;
    EXPECT_EQ(batch.find("Stream 1"), std::string::npos) << batch;
    EXPECT_EQ(batch.size() - batch.rfind("\r\n"), 2u);
    EXPECT_EQ(rates->LastLogTime(), g_now);

    // The clock set back an hour: a batch at once, and the reference goes back with it.
    const std::size_t before = Batches().size();
    g_now -= wxTimeSpan::Hours(1);
    Tick();
    EXPECT_GT(Batches().size(), before);
    EXPECT_EQ(rates->LastLogTime(), g_now);
}

TEST_F(FrameRatesTest, IntervalOfFiveSecondsNeedsMoreThanFive)
{
    OpenThreeWindows();
    OpenLog();
    rates->SetLogInterval(5000);
    g_now += wxTimeSpan::Seconds(5);
    Tick();
    EXPECT_EQ(Batches(), "");
    g_now += wxTimeSpan::Seconds(1);
    Tick();
    EXPECT_NE(Batches(), "");
}

TEST_F(FrameRatesTest, NoWindowsWriteNothingButTheBatchTimeMovesOn)
{
    OpenLog();
    g_now += wxTimeSpan::Seconds(3);
    Tick();
    EXPECT_EQ(Batches(), "");
    EXPECT_EQ(rates->LastLogTime(), g_now);
}

// The main window's rate timer ticks the rates it owns.
TEST_F(FrameRatesWiringTest, TheMainWindowsTimerWritesTheBatch)
{
    OpenThreeWindows();
    OpenLog();
    g_now += wxTimeSpan::Seconds(1);
    wxTimerEvent tick(g_mainFrame->GetFrameRates().Timer());
    g_mainFrame->OnRateTimer(tick);
    EXPECT_EQ(ReadAll(TestFile("rates.txt")).rfind(FormatLogTime(g_now) + " Stream 0 : R=", 0), 0u);
    EXPECT_EQ(g_mainFrame->GetFrameRates().LastLogTime(), g_now);
}

TEST_F(FrameRatesWiringTest, TheLogClosesWithTheMainWindow)
{
    OpenLog();
    ASSERT_TRUE(g_mainFrame->GetFrameRates().LogFile().IsOpened());
    EXPECT_TRUE(OpenInThisProcess(TestFile("rates.txt")));
    CloseMainWindow();
    EXPECT_FALSE(OpenInThisProcess(TestFile("rates.txt")));
}

}  // namespace
