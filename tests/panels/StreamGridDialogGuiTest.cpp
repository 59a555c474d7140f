// The statistics dialog on the simulated wall: one row per input with its
// texts, its width for every column, the one-second refresh and its pause while
// a cell is edited, the cell edits of timing, decimation and prescale (the
// shown numbers edited in place too), the refresh button, the one
// object shown again, with the dialog alone over a frame; and, with the whole
// program, the button showing it and the main window's close taking it down.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/StreamGridDialog.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "tests/support/EnvironmentGuard.h"
#include "wall/StreamWindows.h"
#include "wall/UiTexts.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

using namespace std::chrono_literals;

// tests/walls/mixed-inputs.ini: 0 graphics (VGA, 1600x1200@60), 1 interlaced
// video (S-Video, 720x240@30), 2 graphics without signal, 3 IP with its camera,
// 4 IP without camera.
const char kWall[] = "mixed-inputs.ini";

class StreamGridDialogTest : public PanelPageTest {
protected:
    // The dialog shown over the frame, as the create forms' button shows it
    // over the main window.
    bool OpenDialog(const std::string& wall = kWall)
    {
        if (!Start(wall, {}))
            return false;
        ShowAgain();
        return g_gridDialog != nullptr;
    }
    void ShowAgain()
    {
        ShowStreamGridDialog(Frame());
        PumpEvents();
    }
    static wxGrid* Grid() { return dynamic_cast<wxGrid*>(g_gridDialog->FindWindow(GRID_CONTROL)); }
    static std::string Cell(int row, int column) { return Grid()->GetCellValue(row, column).utf8_string(); }

    // The operator types a text into a cell and accepts it.
    static void Edit(int row, int column, const std::string& text)
    {
        wxGrid* grid = Grid();
        grid->SetCellValue(row, column, wxString::FromUTF8(text));
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, row, column);
        grid->GetEventHandler()->ProcessEvent(changed);
        PumpEvents();
    }
    // The operator's edit in the grid's own cell editor: it opens on the
    // cell's text, which edit turns into the text left there, and closing the
    // editor accepts it. The text the editor opened on.
    static std::string EditInPlace(int row, int column, const std::function<std::string(const std::string&)>& edit)
    {
        wxGrid* grid = Grid();
        grid->SetGridCursor(row, column);
        grid->EnableCellEditControl();
        wxGridCellEditor* editor = grid->GetCellEditor(row, column);
        auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        std::string opened;
        if (text) {
            opened = text->GetValue().utf8_string();
            text->SetValue(wxString::FromUTF8(edit(opened)));
        }
        editor->DecRef();
        grid->DisableCellEditControl();
        PumpEvents();
        return opened;
    }
    // Waits past the dialog's next tick.
    static void NextTick() { PumpEvents(1300ms); }
};

// Every column's label, whole, within what the grid shows of its width.
::testing::AssertionResult ShowsEveryColumnWhole(wxGrid& grid)
{
    wxClientDC dc(grid.GetGridColLabelWindow());
    dc.SetFont(grid.GetLabelFont());
    const int shown = grid.GetGridWindow()->GetClientSize().x;
    for (int c = 0; c < grid.GetNumberCols(); ++c) {
        const wxString label = grid.GetColLabelValue(c);
        const int needed = dc.GetTextExtent(label).x;
        if (grid.GetColSize(c) < needed)
            return ::testing::AssertionFailure()
                   << "\"" << label << "\" needs " << needed << " pixels in a column of " << grid.GetColSize(c);
        const wxRect cell = grid.CellToRect(0, c);
        if (cell.x + cell.width > shown)
            return ::testing::AssertionFailure() << "\"" << label << "\" ends at " << cell.x + cell.width
                                                 << " where the grid shows " << shown << " pixels";
    }
    return ::testing::AssertionSuccess();
}

class StreamGridDialogWiringTest : public MainWindowTest {};

TEST_F(StreamGridDialogTest, OneRowPerInputWithItsFormatConnectorResolutionAndSettings)
{
    ASSERT_TRUE(OpenDialog());
    EXPECT_TRUE(g_gridDialog->IsShown());
    EXPECT_EQ(g_gridDialog->GetName(), "dialog");
    EXPECT_EQ(g_gridDialog->GetTitle(), StringLabel("ID_STRING_GRID"));
    EXPECT_EQ(g_gridDialog->GetParent(), Frame());
    wxGrid* grid = Grid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetName(), "grid");
    ASSERT_EQ(grid->GetNumberRows(), 5);
    ASSERT_EQ(grid->GetNumberCols(), 9);
    EXPECT_EQ(grid->GetColLabelValue(0), "Format");
    EXPECT_EQ(grid->GetColLabelValue(5), "Prescale Y");
    EXPECT_EQ(grid->GetColLabelValue(8), "Source changes");
    EXPECT_EQ(grid->GetRowLabelValue(4), "4");
    EXPECT_NE(g_gridDialog->FindWindow(GRID_REFRESH_BUTTON), nullptr);
    EXPECT_EQ(g_gridDialog->GetMaxWidth(), g_gridDialog->GetMinWidth()) << "it only grows taller";

    struct Row {
        std::vector<std::string> cells;  // columns 0 to 5
    };
    const std::vector<Row> rows = {
        {{"RGB", "VGA", "1600x1200p@60", "   0", "   0", "   0"}},
        {{"YUV", "SVideo", "720x480i@30", "   0", "   0", "   0"}},
        {{"inactive", "", "", "", "", ""}},
        {{"IP", "", "1280x720p@25", "   0", "   0", "   0"}},
        {{"IP", "", "inactive", "", "", ""}},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Cell(r, c), rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)])
                << "row " << r << " column " << c;
    // The rates come with the first tick.
    EXPECT_EQ(Cell(0, 6), "");
    EXPECT_EQ(Cell(0, 8), "");
    NextTick();
    EXPECT_EQ(Cell(0, 6).size(), 2u);
    EXPECT_EQ(Cell(0, 7).size(), 2u);
    EXPECT_EQ(Cell(0, 8), "0");
    EXPECT_EQ(Cell(2, 6), "") << "no rates for an input that is not ready";
    EXPECT_EQ(Cell(2, 8), "0");
}

// The dialog cannot be made wider: it opens as wide as its columns need,
// with more rows than it shows (a vertical scroll bar) too.
TEST_F(StreamGridDialogTest, ItOpensWideEnoughForEveryColumnWhole)
{
    std::string manyInputs =
        "[Desktop]\nWidth = 1920\nHeight = 1080\n[Engine0]\nBounds = 0,0,1920,1080\n"
        "[Board0]\nBoard = 0\n";
    for (int i = 0; i < 40; ++i)
        manyInputs += "[Input" + std::to_string(i) + "]\nBoard = 0\nInput = " + std::to_string(i) +
                      "\nId = " + std::to_string(100 + i) + "\nKind = rgb\nSize = 1920x1080\nRate = 60\n";
    const std::string manyWall = TestFile("many-inputs.ini");
    std::ofstream(manyWall) << manyInputs;

    struct Case {
        std::string wall;
        bool overlayScrollBars;  // GTK's default: drawn over the content
    };
    const std::vector<Case> cases = {{kWall, true}, {manyWall, true}, {manyWall, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall + (c.overlayScrollBars ? ", overlay scroll bars" : ", scroll bars beside the content"));
        EnvironmentGuard scrollBars;
        if (!c.overlayScrollBars)
            scrollBars.Set("GTK_OVERLAY_SCROLLING", "0");
        ASSERT_TRUE(OpenDialog(c.wall));
        wxGrid* grid = Grid();
        ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->GetClientSize().x > 0; }));
        EXPECT_TRUE(ShowsEveryColumnWhole(*grid)) << "when first shown";
        NextTick();
        EXPECT_TRUE(ShowsEveryColumnWhole(*grid)) << "after the first tick";
        Stop();
    }
}

TEST_F(StreamGridDialogTest, AWallWithoutInputsStillHasOneEmptyRow)
{
    ASSERT_TRUE(OpenDialog("no-inputs.ini"));
    ASSERT_EQ(Grid()->GetNumberRows(), 1);
    NextTick();
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(Cell(0, c), "") << c;
}

TEST_F(StreamGridDialogTest, ATypedTimingIsSentAndTheFormatCellShowsTheKindAgain)
{
    ASSERT_TRUE(OpenDialog());
    std::size_t mark = Mark();
    Edit(0, 0, "1024 768 60");
    std::vector<LoggedCall> calls = CallsFrom(mark);
    ASSERT_EQ(CallNames(calls), (std::vector<std::string>{"SetInputMode"}));
    EXPECT_EQ(calls[0].Num("board"), 0);
    EXPECT_EQ(calls[0].Num("input"), 0);
    EXPECT_EQ(calls[0].Num("width"), 1024);
    EXPECT_EQ(calls[0].Num("refresh"), 60);
    EXPECT_EQ(Cell(0, 0), "RGB");

    for (const char* text : {"1024 768", "1024x768x60", "1024 768 50"}) {
        mark = Mark();
        Edit(0, 0, text);
        EXPECT_TRUE(NamesFrom(mark).empty()) << text;
        EXPECT_EQ(Cell(0, 0), "RGB") << text;
    }
}

TEST_F(StreamGridDialogTest, DecimationAndPrescaleCellsSetANumberAndClearAnythingElse)
{
    ASSERT_TRUE(OpenDialog());
    Edit(0, 3, "30");
    StreamRecord record = g_vwAPI->GetStreamRecord(0);
    EXPECT_EQ(record.decimation, 30);
    EXPECT_TRUE(record.settings & SETTING_DECIMATION);
    EXPECT_EQ(Cell(0, 3), "  30");

    Edit(0, 3, "30abc");
    EXPECT_FALSE(g_vwAPI->GetStreamRecord(0).settings & SETTING_DECIMATION);
    Edit(0, 3, "45");
    Edit(0, 3, "");
    EXPECT_FALSE(g_vwAPI->GetStreamRecord(0).settings & SETTING_DECIMATION);

    Edit(1, 4, "640");
    Edit(1, 5, "480");
    record = g_vwAPI->GetStreamRecord(1);
    EXPECT_EQ(record.prescaleWidth, 640);
    EXPECT_EQ(record.prescaleHeight, 480);
    EXPECT_TRUE(record.settings & SETTING_PRESCALE_X);
    EXPECT_TRUE(record.settings & SETTING_PRESCALE_Y);
    EXPECT_EQ(Cell(1, 4), " 640");
    Edit(1, 4, "big");
    EXPECT_FALSE(g_vwAPI->GetStreamRecord(1).settings & SETTING_PRESCALE_X);
    EXPECT_TRUE(g_vwAPI->GetStreamRecord(1).settings & SETTING_PRESCALE_Y);
    Edit(1, 5, "99999999999");
    EXPECT_FALSE(g_vwAPI->GetStreamRecord(1).settings & SETTING_PRESCALE_Y);

    // The rate columns take no edit.
    const std::size_t mark = Mark();
    Edit(0, 6, "12");
    EXPECT_TRUE(NamesFrom(mark).empty());
}

// The cells show their numbers as "%4d"; what the operator leaves in the
// editor reaches the wall, an input with a window getting each change at once.
TEST_F(StreamGridDialogTest, ANumberBetweenBlanksSetsTheSettingAndAnyOtherTextClearsIt)
{
    ASSERT_TRUE(OpenDialog());
    StreamWindowSpec spec;
    spec.input = 0;
    spec.position = wxPoint(0, 0);
    spec.size = wxSize(320, 240);
    ASSERT_NE(OpenStreamWindow(spec), nullptr);
    PumpEvents();

    struct Column {
        int column;
        std::uint32_t bit;
        const char* field;
    };
    const Column decimation{3, SETTING_DECIMATION, "decimation"};
    const Column prescaleX{4, SETTING_PRESCALE_X, "prescaleWidth"};
    const Column prescaleY{5, SETTING_PRESCALE_Y, "prescaleHeight"};
    struct Case {
        Column column;
        const char* left;  // in the editor
        bool set;
        std::int64_t value;
    };
    const std::vector<Case> cases = {
        {decimation, "  25 ", true, 25},   {decimation, "  30", true, 30}, {prescaleX, " 512", true, 512},
        {prescaleY, "\t384  ", true, 384}, {decimation, "5 12", false, 0}, {prescaleX, " 5 12 ", false, 0},
        {decimation, " -25", false, 0},    {prescaleY, "+384", false, 0},  {prescaleX, " 512px", false, 0},
        {prescaleY, "x 384", false, 0},    {decimation, "   ", false, 0},  {prescaleX, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.left + "\" in column " + std::to_string(c.column.column));
        // Each setting on at another value first, so that a clear shows.
        g_vwAPI->SetDecimation(0, 7);
        g_vwAPI->SetPrescaleX(0, 7);
        g_vwAPI->SetPrescaleY(0, 7);
        const std::size_t mark = Mark();
        EditInPlace(0, c.column.column, [&](const std::string&) { return c.left; });
        const std::vector<LoggedCall> sent = CallsNamed(CallsFrom(mark), "SetStream");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ((sent[0].Num("settings") & c.column.bit) != 0, c.set);
        if (c.set) {
            EXPECT_EQ(sent[0].Num(c.column.field), c.value);
        }
    }

    // The shown text itself, its digits typed over and a blank after them.
    EditInPlace(0, 3, [](const std::string&) { return "30"; });
    std::size_t mark = Mark();
    const std::string opened = EditInPlace(
        0, 3, [](const std::string& shown) { return shown.substr(0, shown.find_first_not_of(' ')) + "25 "; });
    EXPECT_EQ(opened, "  30");
    std::vector<LoggedCall> sent = CallsNamed(CallsFrom(mark), "SetStream");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].Num("settings") & SETTING_DECIMATION, 0);
    EXPECT_EQ(sent[0].Num("decimation"), 25);
    EXPECT_EQ(Cell(0, 3), "  25");
}

TEST_F(StreamGridDialogTest, NoRefreshWhileACellEditorIsOpen)
{
    ASSERT_TRUE(OpenDialog());
    NextTick();
    wxGrid* grid = Grid();
    // The grid's own editor notices, as opening and closing a cell editor sends
    // them (a real editor would close when another test's window takes the focus).
    const auto notice = [grid](wxEventType type) {
        wxGridEvent event(grid->GetId(), type, grid, 0, 3);
        grid->GetEventHandler()->ProcessEvent(event);
    };
    notice(wxEVT_GRID_EDITOR_SHOWN);
    EXPECT_EQ(g_gridDialog->m_editing, 1);
    // A change that the next tick would show.
    g_vwAPI->SetDecimationNoApply(1, 25);
    NextTick();
    EXPECT_EQ(Cell(1, 3), "   0");

    notice(wxEVT_GRID_EDITOR_HIDDEN);
    EXPECT_EQ(g_gridDialog->m_editing, 0);
    NextTick();
    EXPECT_EQ(Cell(1, 3), "  25");
}

TEST_F(StreamGridDialogTest, TheGridsOwnEditorSetsAndClearsTheEditingFlag)
{
    ASSERT_TRUE(OpenDialog());
    wxGrid* grid = Grid();
    grid->SetGridCursor(0, 3);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    EXPECT_EQ(g_gridDialog->m_editing, 1);
    grid->DisableCellEditControl();
    EXPECT_EQ(g_gridDialog->m_editing, 0);
}

TEST_F(StreamGridDialogTest, TheRefreshButtonReReadsEveryInput)
{
    ASSERT_TRUE(OpenDialog());
    const std::size_t mark = Mark();
    wxWindow* button = g_gridDialog->FindWindow(GRID_REFRESH_BUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName(), "button");
    EXPECT_EQ(button->GetSize(), wxSize(25, 25));
    wxCommandEvent click(wxEVT_BUTTON, GRID_REFRESH_BUTTON);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    std::vector<int> ids;
    for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "GetStream"))
        ids.push_back(static_cast<int>(call.Num("id")));
    EXPECT_EQ(ids, (std::vector<int>{101, 205, 206, 317, 318}));
}

TEST_F(StreamGridDialogTest, ClosingHidesTheOneDialogAndTheButtonShowsItAgain)
{
    ASSERT_TRUE(OpenDialog());
    StreamGridDialog* first = g_gridDialog;
    ShowAgain();
    EXPECT_EQ(g_gridDialog, first);
    EXPECT_TRUE(first->m_timer.IsRunning());
    NextTick();
    const std::string shownRate = Cell(0, 8);

    first->Close();
    PumpEvents();
    ASSERT_EQ(g_gridDialog, first) << "kept for the next showing";
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(first->m_timer.IsRunning());

    ShowAgain();
    EXPECT_EQ(g_gridDialog, first);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(first->m_timer.IsRunning());
    EXPECT_EQ(Cell(0, 8), shownRate) << "the cells of its last tick";
}

// The create forms' button shows the dialog over the main window, and the
// main window's close takes it down.
TEST_F(StreamGridDialogWiringTest, TheButtonShowsItOverTheMainWindowAndItsCloseTakesItDown)
{
    ASSERT_TRUE(StartOnWall(kWall));
    Click("ID_CREATE", g_dialogPanel);
    Click("ID_CREATE_GRID", g_easyPanel);
    ASSERT_NE(g_gridDialog, nullptr);
    EXPECT_TRUE(g_gridDialog->IsShown());
    EXPECT_EQ(g_gridDialog->GetParent(), g_mainFrame);

    wxWeakRef<StreamGridDialog> ref(g_gridDialog);
    CloseMainWindow();
    EXPECT_EQ(g_gridDialog, nullptr);
    EXPECT_FALSE(ref);
}

TEST(RefreshButtonPictureTest, GreenArrowsOnAWhitePageOnALightBlueGround)
{
    const wxImage picture = RefreshButtonPicture();
    ASSERT_EQ(picture.GetSize(), wxSize(25, 25));
    EXPECT_FALSE(picture.HasAlpha());
    int green = 0, white = 0, ground = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
            green += (g > r + 60 && g > b + 60) ? 1 : 0;
            white += (r == 255 && g == 255 && b == 255) ? 1 : 0;
            ground += (b > r && b > 200 && r < 200) ? 1 : 0;
        }
    EXPECT_GT(green, 40);
    EXPECT_GT(white, 150);
    EXPECT_GT(ground, 40);
}

}  // namespace
