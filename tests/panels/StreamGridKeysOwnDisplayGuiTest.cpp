// The operator edits the statistics dialog's cells with a real click and real
// keys through the X server (on a display of the test's own): F2 opens the
// cell's editor on the shown "%4d" text, the digits are typed over, the
// blanks before and after them stay, and Enter accepts.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

#include <chrono>
#include <string>
#include <vector>

#include "panels/StreamGridDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PanelPageFixture.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

using namespace std::chrono_literals;

class StreamGridKeysTest : public PanelPageTest {
protected:
    static wxGrid* Grid() { return dynamic_cast<wxGrid*>(g_gridDialog->FindWindow(GRID_CONTROL)); }

    // A click in the middle of the cell, then F2, End, BackSpace as often as
    // asked, the text and Enter, each through the X server.
    static void TypeOver(int row, int column, int backspaces, const std::string& text)
    {
        wxGrid* grid = Grid();
        const wxRect cell = grid->CellToRect(row, column);
        const wxPoint middle = grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition())) +
                               wxSize(cell.width / 2, cell.height / 2);
        wxUIActionSimulator input;
        input.MouseMove(middle);
        PumpEvents(50ms);
        input.MouseClick();
        PumpUntil([&] { return grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == column; });
        input.Char(WXK_F2);
        PumpUntil([&] { return grid->IsCellEditControlShown(); });
        input.Char(WXK_END);
        for (int i = 0; i < backspaces; ++i)
            input.Char(WXK_BACK);
        input.Text(text.c_str());
        input.Char(WXK_RETURN);
        PumpUntil([&] { return !grid->IsCellEditControlShown(); });
        PumpEvents(50ms);
    }
};

TEST_F(StreamGridKeysTest, DigitsTypedOverTheShownNumberSetItAndABlankWithinClearsIt)
{
    // tests/walls/mixed-inputs.ini: input 0 a graphics input, its settings all 0.
    ASSERT_TRUE(Start("mixed-inputs.ini", {}));
    ShowStreamGridDialog(Frame());
    ASSERT_NE(g_gridDialog, nullptr);
    g_gridDialog->Raise();
    ASSERT_TRUE(PumpUntil([] { return Grid()->GetGridWindow()->GetClientSize().x > 0; }));
    PumpEvents(100ms);
    ASSERT_EQ(Grid()->GetCellValue(0, 3), "   0");

    // "   0" with its digit typed over: "   25 ".
    TypeOver(0, 3, 1, "25 ");
    StreamRecord record = g_vwAPI->GetStreamRecord(0);
    EXPECT_NE(record.settings & SETTING_DECIMATION, 0u);
    EXPECT_EQ(record.decimation, 25);

    // "   0" to "   512".
    TypeOver(0, 4, 1, "512");
    record = g_vwAPI->GetStreamRecord(0);
    EXPECT_NE(record.settings & SETTING_PRESCALE_X, 0u);
    EXPECT_EQ(record.prescaleWidth, 512);

    // " 512" to " 5 12": no number.
    ASSERT_EQ(Grid()->GetCellValue(0, 4), " 512");
    TypeOver(0, 4, 3, "5 12");
    EXPECT_EQ(g_vwAPI->GetStreamRecord(0).settings & SETTING_PRESCALE_X, 0u);
    EXPECT_NE(g_vwAPI->GetStreamRecord(0).settings & SETTING_DECIMATION, 0u) << "the other setting stays";
}

}  // namespace
