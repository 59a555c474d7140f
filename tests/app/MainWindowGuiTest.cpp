// The main window itself: its pages, the input-list refresh, the streams the
// wall reports as changed, and the close sequence that takes the wall down.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "remote/CommandTimer.h"
#include "remote/FrameRates.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/CustomEvents.h"
#include "wall/DecoderInfo.h"
#include "wall/IdentifyGPU.h"
#include "wall/StreamFrame.h"
#include "wall/StreamMenuActions.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

// The thirteen panel globals in a fixed order; ShownPanels reports names in this order, so every
// expected list in these tests follows it.
std::vector<wxPanel*> Panels()
{
    return {g_dialogPanel, g_createPanel, g_savePanel, g_restorePanel, g_deletePanel,   g_helpPanel,  g_licensePanel,
            g_aboutPanel,  g_stringPanel, g_easyPanel, g_customPanel,  g_advancedPanel, g_cameraPanel};
}

// Null panels are skipped, so the result lists only panels that exist and are visible, by their
// resource names.
std::vector<std::string> ShownPanels()
{
    std::vector<std::string> shown;
    for (wxPanel* panel : Panels())
        if (panel && panel->IsShown())
            shown.push_back(panel->GetName().utf8_string());
    return shown;
}

// "Panel/name" of the window's default item, "" when it has none.
std::string DefaultItem()
{
    // The parent chain is walked up to the first listed panel because some button names repeat
    // across panels. "?" marks a default item that sits under none of them.
    const wxWindow* item = g_mainFrame->GetDefaultItem();
    if (!item)
        return "";
    const std::vector<wxPanel*> panels = Panels();
    std::string panel = "?";
    for (const wxWindow* up = item->GetParent(); up; up = up->GetParent())
        if (std::find(panels.begin(), panels.end(), up) != panels.end()) {
            panel = up->GetName().utf8_string();
            break;
        }
    return panel + "/" + item->GetName().utf8_string();
}

// Each entry is overwritten with "stale i" while the count is kept, so a later check can tell a
// rewritten choice from one left alone.
void MarkStale(const char* name)
{
    wxChoice* choice = FindControl<wxChoice>(name);
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        choice->SetString(i, wxString::Format("stale %u", i));
}

// The same texts that MarkStale writes, for comparison with an untouched choice.
std::vector<std::string> StaleEntries(unsigned count)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < count; ++i)
        entries.push_back("stale " + std::to_string(i));
    return entries;
}

// The labels the main frame formats for each stream in stream order: what a freshly refreshed
// input choice must hold.
std::vector<std::string> CurrentLabels()
{
    std::vector<std::string> labels;
    for (unsigned i = 0; i < g_vwAPI->GetStreamCount(); ++i)
        labels.push_back(g_mainFrame->FormatInputLabel(i));
    return labels;
}

}  // namespace

class MainWindowGuiTest : public MainWindowTest {};

// Each step clicks a button on the given panel and expects exactly one panel shown afterwards. A
// null default item means the click must keep the default that was in place before it, as the
// return from the About and License pages does.
TEST_F(MainWindowGuiTest, ThePagesOfTheHelpPanelsLeadThereAndBack)
{
    ASSERT_TRUE(Start());
    struct Step {
        const char* button;
        wxPanel* const* on;
        const char* shown;
        const char* defaultItem;  // null: as before
    };
    // Some names stand on more than one panel: the default is the shown panel's own.
    const Step steps[] = {
        {"ID_HELP", &g_dialogPanel, "HelpFunc", "HelpFunc/ID_DONE"},
        {"ID_HELP_ABOUT", &g_helpPanel, "AboutFunc", "AboutFunc/ID_EULA_DONE"},
        {"ID_EULA_DONE", &g_aboutPanel, "HelpFunc", nullptr},
        {"ID_HELP_EULA", &g_helpPanel, "LicenseFunc", "LicenseFunc/ID_EULA_DONE"},
        {"ID_EULA_DONE", &g_licensePanel, "HelpFunc", nullptr},
        {"ID_HELP_ABOUT", &g_helpPanel, "AboutFunc", "AboutFunc/ID_EULA_DONE"},
        {"ID_EULA_DONE", &g_aboutPanel, "HelpFunc", nullptr},
        {"ID_DONE", &g_helpPanel, "tsDialogFunc", "tsDialogFunc/ID_CREATE"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " on " + (*step.on)->GetName().utf8_string());
        // Captured before the click so that a step with no new default can check that nothing
        // changed.
        const std::string before = DefaultItem();
        Click(step.button, *step.on);
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{step.shown});
        EXPECT_EQ(DefaultItem(), step.defaultItem ? step.defaultItem : before);
    }
}

// Each page is returned from with its own done button; the main menu must come back as the only
// shown panel, with ID_CREATE as the default.
TEST_F(MainWindowGuiTest, EveryDoneButtonReturnsToTheMainMenu)
{
    ASSERT_TRUE(Start());
    struct Case {
        wxPanel* const* panel;
        const char* button;
    };
    const Case cases[] = {
        {&g_savePanel, "ID_DONE"}, {&g_restorePanel, "ID_DONE"},       {&g_deletePanel, "ID_DONE"},
        {&g_helpPanel, "ID_DONE"}, {&g_createPanel, "ID_DONE_CREATE"}, {&g_easyPanel, "ID_DONE_CREATE"},
    };
    for (const Case& c : cases) {
        wxPanel* panel = *c.panel;
        SCOPED_TRACE(panel->GetName().utf8_string());
        // The page as its own navigation leaves it: main menu hidden, another default.
        g_dialogPanel->Hide();
        panel->Show();
        // The page's own button is made the default first, so the check proves that the done
        // handler itself moves the default back to the menu.
        g_mainFrame->SetDefaultItem(panel->FindWindow(XRCID(c.button)));
        Click(c.button, panel);
        EXPECT_EQ(ShownPanels(), std::vector<std::string>{"tsDialogFunc"});
        EXPECT_EQ(DefaultItem(), "tsDialogFunc/ID_CREATE");
    }
}

TEST_F(MainWindowGuiTest, EachWayToAnotherPageHidesItsOwnPagesOnly)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* way;
        std::function<void()> go;
        std::vector<std::string> shown;  // with every page shown before
    };
    // The sets differ on purpose: the way back to the menu leaves the help
    // pages' neighbours and the settings pages as they are.
    const Case cases[] = {
        {"ID_DONE on the save page",
         [this] { Click("ID_DONE", g_savePanel); },
         {"tsDialogFunc", "LicenseFunc", "AboutFunc", "StringFunc", "CustomFunc", "AdvancedFunc", "CameraFunc"}},
        {"advanced settings", [] { g_mainFrame->ShowAdvancedSettings(0, false); }, {"StringFunc", "AdvancedFunc"}},
        {"decoder configuration",
         [] { GetStreamMenuActions()->ShowDecoderConfiguration(0, g_vwAPI->GetStreamRecord(0), DecoderTexts{}); },
         {"StringFunc", "CameraFunc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Every page is shown first, so the panels still shown afterwards reveal exactly which
        // pages each way hides.
        for (wxPanel* panel : Panels())
            panel->Show();
        c.go();
        EXPECT_EQ(ShownPanels(), c.shown);
    }
}

// Six streams are expected from the simulated wall; only the choice of the current mode may be
// rewritten.
TEST_F(MainWindowGuiTest, TheInputListRefreshRewritesOnlyTheCurrentModesChoice)
{
    ASSERT_TRUE(Start());
    const std::vector<std::string> labels = CurrentLabels();
    ASSERT_EQ(labels.size(), 6u);
    struct Case {
        bool easyMode;
        const char* rewritten;
        const char* kept;
    };
    const Case cases[] = {{true, "ID_CREATE_INPUTEASY", "ID_CREATE_INPUT"},
                          {false, "ID_CREATE_INPUT", "ID_CREATE_INPUTEASY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewritten);
        MarkStale("ID_CREATE_INPUT");
        MarkStale("ID_CREATE_INPUTEASY");
        // Different selections, 4 and 2, let the test check that each choice keeps its own index
        // through the refresh.
        FindControl<wxChoice>(c.rewritten)->SetSelection(4);
        FindControl<wxChoice>(c.kept)->SetSelection(2);
        // Easy mode decides which of the two choices the refresh rewrites; the other must keep its
        // stale texts.
        g_mainFrame->GetCreatePanel().SetEasyMode(c.easyMode);
        g_mainFrame->RefreshInputList(false);
        EXPECT_EQ(ChoiceEntries(c.rewritten), labels);
        EXPECT_EQ(ChoiceEntries(c.kept), StaleEntries(6));
        EXPECT_EQ(FindControl<wxChoice>(c.rewritten)->GetSelection(), 4);
        EXPECT_EQ(FindControl<wxChoice>(c.kept)->GetSelection(), 2);
    }
}

TEST_F(MainWindowGuiTest, AChangedInputReportedByTheWallRelabelsItsEntry)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_mainFrame->EasyMode());
    const std::vector<std::string> before = ChoiceEntries("ID_CREATE_INPUTEASY");
    ASSERT_EQ(before.size(), 6u);
    ASSERT_EQ(before[1], "1 (Board 0) - RGB - VGA (1280x1024p@60)");
    FindControl<wxChoice>("ID_CREATE_INPUTEASY")->SetSelection(3);

    // Input 1 (id 102) takes a new mode; the binding's new-stream thread merges it.
    ASSERT_EQ(sim.command("report 102 width=1024 height=768 rate=75"), 1);
    // The label expected after the report: same input and board, with the reported width, height
    // and rate in place of 1280x1024p@60.
    const char* changed = "1 (Board 0) - RGB - VGA (1024x768p@75)";
    // Polled because the change reaches the window only after the binding's thread has merged it
    // and the event loop has delivered it.
    EXPECT_TRUE(PumpUntil([&] { return ChoiceEntries("ID_CREATE_INPUTEASY")[1] == changed; }))
        << ChoiceEntries("ID_CREATE_INPUTEASY")[1];
    // Only entry 1 may change; the other five labels and the selection of 3 must survive.
    std::vector<std::string> expected = before;
    expected[1] = changed;
    EXPECT_EQ(ChoiceEntries("ID_CREATE_INPUTEASY"), expected);
    EXPECT_EQ(FindControl<wxChoice>("ID_CREATE_INPUTEASY")->GetSelection(), 3);
    // The other mode's choice waits for its own refresh.
    EXPECT_EQ(ChoiceEntries("ID_CREATE_INPUT"), before);
}

// After Close the binding pointer is null while the frame lives on until destruction, which is the
// window in which a streams-changed event can still arrive.
TEST_F(MainWindowGuiTest, AStreamsChangedEventAfterTheCloseSequenceDoesNothing)
{
    ASSERT_TRUE(Start());
    const std::vector<std::string> before = ChoiceEntries("ID_CREATE_INPUTEASY");
    // One queued before the close, one handled directly after it.
    wxCommandEvent changed(tsEVT_STREAMS_CHANGED, 0);
    g_mainFrame->GetEventHandler()->AddPendingEvent(changed);
    // Marked stale after queuing, so any rewrite by either event would show in the entries.
    MarkStale("ID_CREATE_INPUTEASY");
    g_mainFrame->Close();
    ASSERT_EQ(g_vwAPI, nullptr);
    ASSERT_NE(g_mainFrame, nullptr);
    // Handled directly with the binding gone; the choice must stay stale, meaning the handler
    // returns before touching the input list.
    g_mainFrame->OnStreamsChanged(changed);
    EXPECT_EQ(ChoiceEntries("ID_CREATE_INPUTEASY"), StaleEntries(before.size()));
    // The queued event is delivered during this pumping, before the frame is destroyed.
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
}

namespace {

// Attached at a fixed size of 320x180; the position keeps the windows apart.
StreamFrame* OpenStreamWindow(int input, const wxPoint& position)
{
    return OpenAttachedStreamWindow(input, position, wxSize(320, 180));
}

// Added to g_engineList so that the close sequence must also take this window down.
void OpenIdentifyWindow(const wxPoint& position)
{
    auto* window = new tsIdentifyGPU(nullptr, wxID_ANY, "GPU", position, wxSize(200, 100), wxBORDER_NONE);
    g_engineList.Append(window);
    window->Show();
}

}  // namespace

TEST_F(MainWindowGuiTest, TheCloseSequenceTakesTheWallDownInOrder)
{
    struct Case {
        bool easyMode;
        const char* stored;
    };
    // Run once with each mode so the stored registry value is checked both ways.
    for (const Case& c : {Case{true, "EasyMode=1"}, Case{false, "EasyMode=0"}}) {
        SCOPED_TRACE(c.stored);
        // Each pass starts and stops its own window and wall, so nothing carries over between the
        // two modes.
        ASSERT_TRUE(Start());
        std::vector<HWND> handles;
        // Three windows for inputs 0 to 2, 360 pixels apart; their handles appear in the expected
        // DetachStream calls.
        for (int i = 0; i < 3; ++i)
            handles.push_back(OpenStreamWindow(i, wxPoint(60 + 360 * i, 60))->GetHWND());
        OpenIdentifyWindow(wxPoint(60, 400));
        OpenIdentifyWindow(wxPoint(300, 400));
        // A running test timer that the close sequence must delete, leaving g_testTimer null.
        g_testTimer = new wxTimer(g_mainFrame, TIMER_TEST);
        g_testTimer->Start(1000);
        g_showRates = true;
        g_mainFrame->GetCreatePanel().SetEasyMode(c.easyMode);
        // Events are pumped so the GPU labels exist before the close; the assertion guards that
        // precondition.
        PumpEvents();
        ASSERT_NE(g_gpuLabels, nullptr);
        // Marks the call log so that only calls made by the close sequence are compared.
        const std::size_t mark = Mark();

        g_mainFrame->Close();
        // The sequence itself has run; the window waits for its destruction.
        ASSERT_NE(g_mainFrame, nullptr);
        EXPECT_EQ(g_vwAPI, nullptr);
        EXPECT_FALSE(g_showRates);
        EXPECT_TRUE(g_frameList.IsEmpty());
        EXPECT_TRUE(g_engineList.IsEmpty());
        EXPECT_EQ(g_gpuLabels, nullptr);
        EXPECT_EQ(g_testTimer, nullptr);
        EXPECT_FALSE(g_mainFrame->GetCommandTimer().Timer().IsRunning());
        EXPECT_FALSE(g_mainFrame->CursorTimer().IsRunning());
        EXPECT_FALSE(g_mainFrame->GetFrameRates().Timer().IsRunning());
        EXPECT_TRUE(g_mainFrame->StreamsChangedThreadStopped());
        EXPECT_FALSE(g_mainFrame->IsShown());
        EXPECT_NE(UserRegistry().find(c.stored), std::string::npos) << UserRegistry();

        // Buffers cleared, each window detached (its stream closed with its
        // last window), every stream closed, then the binding let go.
        std::vector<std::string> expected = {"ClearOutputBoardFrameBuffers"};
        // The first three ids belong to the windows opened for inputs 0, 1 and 2 in that order;
        // all six are closed afterwards.
        const std::int64_t ids[] = {101, 102, 205, 206, 317, 318};
        for (int i = 0; i < 3; ++i) {
            expected.push_back("DetachStream id=" + std::to_string(ids[i]) + " window=" + std::to_string(handles[i]));
            expected.push_back("CloseStream id=" + std::to_string(ids[i]));
        }
        for (std::int64_t id : ids)
            expected.push_back("CloseStream id=" + std::to_string(id));
        for (const char* name : {"SetCameraCallback", "ReleasePreviewSurface", "FreeVWAPI"})
            expected.push_back(name);
        std::vector<std::string> calls;
        // Each logged call is rendered as its name followed by its id and window arguments when
        // present, the same form as the expected strings.
        for (const LoggedCall& call : CallsFrom(mark)) {
            std::string text = call.name;
            for (const char* key : {"id", "window"})
                if (call.Has(key))
                    text += std::string(" ") + key + "=" + call.Arg(key);
            calls.push_back(text);
        }
        EXPECT_EQ(calls, expected);

        // A second request before the destruction changes nothing.
        const std::size_t afterFirst = Mark();
        const std::string registry = UserRegistry();
        g_mainFrame->GetCreatePanel().SetEasyMode(!c.easyMode);
        g_mainFrame->Close();
        EXPECT_EQ(Mark(), afterFirst);
        EXPECT_EQ(UserRegistry(), registry);

        // The frame is destroyed later by the event loop; the extra pump lets any remaining
        // deletions finish.
        EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
        PumpEvents();
        std::vector<std::string> left;
        // Every top-level window left over is listed by name and label, so a failure shows which
        // stream, identify or other window survived.
        for (const wxWindow* window : wxTopLevelWindows)
            left.push_back(window->GetName().utf8_string() + " \"" + window->GetLabel().utf8_string() + "\"");
        EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
        // Stopped inside the loop so the next mode starts from a fresh fixture.
        Stop();
    }
}
