/*
 * Builds a dialog holding a grid with one row per library input and a refresh button, and keeps
 * the grid filled from g_vwAPI. A one-second timer runs only while the dialog is shown. Each tick
 * rewrites every row's setting and rate columns through ForEachInputRow, but ticks are skipped
 * while a cell editor is open, so an edit in progress is not overwritten. A changed cell goes back
 * to the library as a timing or a setting, and then the row texts are read back. Closing only
 * hides the dialog, so g_gridDialog keeps pointing at it for the next ShowStreamGridDialog.
 */
#include "StreamGridDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "panels/StreamGridTexts.h"
#include "wall/UiTexts.h"
#include "wallapi/vwAPIClass.h"

// Set on first creation and cleared by the destructor, so a later show request can tell whether a
// dialog already exists.
StreamGridDialog* g_gridDialog = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(StreamGridDialog, wxDialog)
    EVT_GRID_CELL_CHANGED(StreamGridDialog::OnCellChanged)
    EVT_TIMER(wxID_ANY, StreamGridDialog::OnTimer)
    EVT_BUTTON(GRID_REFRESH_BUTTON, StreamGridDialog::OnRefresh)
    EVT_GRID_EDITOR_SHOWN(StreamGridDialog::OnEditorShown)
    EVT_GRID_EDITOR_HIDDEN(StreamGridDialog::OnEditorHidden)
    EVT_CLOSE(StreamGridDialog::OnClose)
    EVT_SHOW(StreamGridDialog::OnShow)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const wxColour kDialogColour(165, 186, 255);
// Fixed grid height in pixels; GridWidthForColumns compares the rows' total height against it to
// decide whether a vertical scroll bar takes width.
constexpr int kGridHeight = 480;

// The cells whose number sets an input's setting and whose other text clears it.
struct SettingColumn {
    int column;
    // set is a plain function pointer, which the captureless lambdas below convert to; clear is a
    // member pointer, called as (api.*clear)(input).
    void (*set)(vwAPIClass& api, int input, std::int32_t value);
    void (vwAPIClass::*clear)(int input);
};
// Only these three columns accept a setting; ApplySettingCell changes nothing for any other
// column.
const SettingColumn kSettingColumns[] = {
    {GRID_DECIMATION, [](vwAPIClass& api, int input, std::int32_t value) { api.SetDecimation(input, value); },
     &vwAPIClass::ClearDecimation},
    {GRID_PRESCALE_X, [](vwAPIClass& api, int input, std::int32_t value) { api.SetPrescaleX(input, value); },
     &vwAPIClass::ClearPrescaleX},
    {GRID_PRESCALE_Y, [](vwAPIClass& api, int input, std::int32_t value) { api.SetPrescaleY(input, value); },
     &vwAPIClass::ClearPrescaleY},
};

// The grid's outer width that shows its row labels and every column whole.
int GridWidthForColumns(const wxGrid& grid)
{
    // Sums the current label, column and row sizes, so the columns must already be sized when this
    // is called, as the constructor does with AutoSizeColumns.
    int width = grid.GetRowLabelSize();
    for (int c = 0; c < grid.GetNumberCols(); ++c)
        width += grid.GetColSize(c);
    int height = grid.GetColLabelSize();
    for (int r = 0; r < grid.GetNumberRows(); ++r)
        height += grid.GetRowSize(r);
    // With a 2 x 2 border, rows totalling 500 pixels exceed 480 - 2, so the scroll bar's width is
    // added before the border.
    const wxSize border = grid.GetWindowBorderSize();
    if (height > kGridHeight - border.y)
        width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &grid);
    return width + border.x;
}

// The row index is used as the input index. A cell that parses, such as "  30 ", sets 30; anything
// else, including an empty cell or "-3", clears that input's setting.
void ApplySettingCell(vwAPIClass& api, int row, int column, const std::string& text)
{
    for (const SettingColumn& setting : kSettingColumns) {
        if (setting.column != column)
            continue;
        std::int32_t number = 0;
        if (ParseCellNumber(text, number))
            setting.set(api, row, number);
        else
            (api.*setting.clear)(row);
    }
}

}  // namespace

// Each pixel starts as the ground, turns white inside the page rectangle (x 3..21, y 2..22), and
// turns green where it falls on the ring or on an arrowhead, measured around the picture's centre
// (12, 12).
wxImage RefreshButtonPicture()
{
    constexpr int kSide = 25;
    wxImage picture(kSide, kSide, false);
    const double centre = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            unsigned char r = 170, g = 190, b = 250;  // the ground, close to the dialog's colour
            if (x >= 3 && x <= 21 && y >= 2 && y <= 22)
                r = g = b = 255;  // the page
            const double dx = x - centre;
            const double dy = y - centre;
            const double radius = std::sqrt(dx * dx + dy * dy);
            double angle = std::atan2(dy, dx) * 180.0 / M_PI;  // -180 .. 180, clockwise on screen
            if (angle < 0)
                angle += 360.0;
            // Two arcs of the ring, each ending in a head that widens the ring.
            const double along = std::fmod(angle, 180.0);
            // Folding angles by 180 draws each arc twice: along 20..150 covers both 20..150 and
            // 200..330 degrees, on a ring 5.5 to 8 pixels from the centre.
            const bool ring = radius >= 5.5 && radius <= 8.0 && along >= 20.0 && along <= 150.0;
            // The head reaches 3.5 pixels either side of the ring's middle radius 6.75 at along
            // 150 and narrows linearly to nothing at 175; at along 162.5 its half-width is 1.75.
            const bool head =
                along > 150.0 && along <= 175.0 && std::fabs(radius - 6.75) <= 3.5 * (175.0 - along) / 25.0;
            if (ring || head) {
                r = 30;
                g = 160;
                b = 40;
            }
            picture.SetRGB(x, y, r, g, b);
        }
    }
    return picture;
}

StreamGridDialog::StreamGridDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog"), m_timer(this, TIMER_GRID), m_editing(0)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // wxWANTS_CHARS lets the grid receive keys such as Tab and Enter for its own cell navigation.
    auto* grid = new wxGrid(this, GRID_CONTROL, wxDefaultPosition, wxSize(-1, kGridHeight), wxWANTS_CHARS, "grid");
    // Starts with no rows; the nine columns come from GRID_COLUMNS and are labelled below.
    grid->CreateGrid(0, GRID_COLUMNS, wxGrid::wxGridSelectCells);
    grid->SetDefaultCellFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                    wxEmptyString, wxFONTENCODING_DEFAULT));
    sizer->Add(grid, 1, wxEXPAND | wxALL, 5);
    auto* refresh = new wxBitmapButton(this, GRID_REFRESH_BUTTON, wxBitmap(RefreshButtonPicture()), wxDefaultPosition,
                                       wxSize(25, 25), wxBU_AUTODRAW, wxDefaultValidator, "button");
    sizer->Add(refresh, 0, wxALL, 5);
    SetBackgroundColour(kDialogColour);

    for (int c = 0; c < GRID_COLUMNS; ++c)
        grid->SetColLabelValue(c, kGridColumnLabels[static_cast<std::size_t>(c)]);
    // The row count is fixed here from the library's stream count; inputs that appear later get no
    // row, since ForEachInputRow stops at the grid's rows.
    const std::uint32_t inputs = g_vwAPI ? g_vwAPI->GetStreamCount() : 0;
    // At least one row is made even with no library or no inputs; with 4 inputs the grid gets 1 +
    // 3 rows.
    grid->AppendRows(1);
    if (inputs > 1)
        grid->AppendRows(static_cast<int>(inputs - 1));
    // Row labels start at 0, matching the input index each row passes to the library.
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        grid->SetRowLabelValue(r, wxString::Format("%d", r));
    UpdateRows();

    // The dialog's width is fixed from here on: measure it from the columns as
    // their labels and first texts need them, as each tick sizes them, and
    // from the vertical scroll bar that more rows than the grid's height bring.
    grid->AutoSizeColumns(true);
    grid->SetMinSize(wxSize(GridWidthForColumns(*grid), kGridHeight));
    SetSizerAndFit(sizer);
    const wxSize fitted = GetSize();
    // The minimum size is the fitted size and the maximum width equals it, so only the height can
    // be changed; -1 leaves the height unbounded.
    SetSizeHints(fitted.x, fitted.y, fitted.x, -1);
    m_editing = 0;
}

StreamGridDialog::~StreamGridDialog()
{
    // Stopped first so that the timer sends no more events to this dialog.
    m_timer.Stop();
    // Cleared only if it points here, so the next show request makes a new dialog instead of
    // reaching a deleted one.
    if (g_gridDialog == this)
        g_gridDialog = nullptr;
}

// Looked up by id on each call instead of being stored; null if the child is missing or is not a
// grid.
wxGrid* StreamGridDialog::Grid() const { return dynamic_cast<wxGrid*>(FindWindow(GRID_CONTROL)); }

void StreamGridDialog::ForEachInputRow(const std::function<void(wxGrid& grid, int index)>& fill)
{
    wxGrid* grid = Grid();
    if (!grid || !g_vwAPI)
        return;
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    // Stops at the smaller of the library's current stream count and the grid's rows: with 6 rows
    // and 4 streams only rows 0..3 are written, and rows 4..5 keep their old texts.
    for (std::uint32_t i = 0; i < count && i < static_cast<std::uint32_t>(grid->GetNumberRows()); ++i)
        fill(*grid, static_cast<int>(i));
}

void StreamGridDialog::UpdateRows()
{
    ForEachInputRow([](wxGrid& grid, int index) {
        // Copies taken under the binding's lock: the other threads replace records meanwhile.
        const StreamRecord record = g_vwAPI->GetStreamRecord(index);
        // Stays 0 if the call does not fill it in.
        std::int32_t connection = 0;
        g_vwAPI->GetConnectionType(index, &connection);
        // Readiness and connection are fetched separately from the record and passed to RowTexts,
        // which builds all six texts.
        const GridRowTexts row = RowTexts(record, g_vwAPI->IsStreamReady(index), connection);
        grid.SetCellValue(index, GRID_FORMAT, wxString::FromUTF8(row.format));
        grid.SetCellValue(index, GRID_CONNECTION, wxString::FromUTF8(row.connection));
        grid.SetCellValue(index, GRID_RESOLUTION, wxString::FromUTF8(row.resolution));
        grid.SetCellValue(index, GRID_DECIMATION, wxString::FromUTF8(row.decimation));
        grid.SetCellValue(index, GRID_PRESCALE_X, wxString::FromUTF8(row.prescaleX));
        grid.SetCellValue(index, GRID_PRESCALE_Y, wxString::FromUTF8(row.prescaleY));
    });
}

void StreamGridDialog::UpdateRates()
{
    ForEachInputRow([](wxGrid& grid, int index) {
        std::int32_t changes = 0;
        // A failed count read shows as 0 source changes instead of an unset value.
        if (!g_vwAPI->GetSourceChangeCount(index, &changes))
            changes = 0;
        const GridRateTexts rates = RateTexts(g_vwAPI->IsStreamReady(index), g_vwAPI->GetRenderedFps(index),
                                              g_vwAPI->GetCapturedFps(index), changes);
        grid.SetCellValue(index, GRID_RENDER, rates.render);
        grid.SetCellValue(index, GRID_CAPTURE, rates.capture);
        grid.SetCellValue(index, GRID_SOURCE_CHANGES, rates.sourceChanges);
    });
}

void StreamGridDialog::OnTimer(wxTimerEvent&)
{
    // While an editor is open (m_editing set by OnEditorShown) the tick is skipped so the cell
    // being typed in is not rewritten; the first tick after the editor closes catches up.
    if (!g_vwAPI || m_editing)
        return;
    UpdateRows();
    UpdateRates();
    // Columns are resized to the new texts on each tick, while the dialog's width stays held by
    // the size hints.
    if (wxGrid* grid = Grid())
        grid->AutoSizeColumns(true);
}

void StreamGridDialog::OnShow(wxShowEvent& event)
{
    // Showing starts a repeating 1000 ms timer and hiding stops it, so a hidden dialog polls
    // nothing.
    if (event.IsShown())
        m_timer.Start(1000, wxTIMER_CONTINUOUS);
    else
        m_timer.Stop();
}

void StreamGridDialog::OnEditorShown(wxGridEvent& event)
{
    m_editing = 1;
    // Skip lets the grid's own handling of the event go on as well.
    event.Skip();
}

void StreamGridDialog::OnEditorHidden(wxGridEvent& event)
{
    // Skip lets the grid's own handling of the event go on as well.
    m_editing = 0;
    event.Skip();
}

void StreamGridDialog::OnCellChanged(wxGridEvent& event)
{
    wxGrid* grid = Grid();
    const int row = event.GetRow();
    const int column = event.GetCol();
    // Ignores events outside the grid's rows and columns, and does nothing without a library.
    if (!grid || !g_vwAPI || row < 0 || row >= grid->GetNumberRows() || column < 0 || column >= grid->GetNumberCols())
        return;
    const std::string text = grid->GetCellValue(row, column).utf8_string();
    // The Format column takes a timing such as "1024 768 60"; a text that does not parse sends
    // nothing.
    if (column == GRID_FORMAT) {
        TypedTiming timing{};
        if (ParseTypedTiming(text, timing))
            g_vwAPI->SetInputTiming(row, timing.width, timing.height, timing.refresh);
    } else {
        // Every other column goes to ApplySettingCell, which acts only on the decimation and
        // prescale columns.
        ApplySettingCell(*g_vwAPI, row, column, text);
    }
    // Rewriting columns 0..5 from the library replaces what was typed with what the library now
    // reports, so a rejected timing or a text typed into a Connection or Resolution cell is
    // overwritten at once.
    UpdateRows();
}

void StreamGridDialog::OnRefresh(wxCommandEvent&)
{
    // The grid shows the re-read values from the next timer tick on.
    if (g_vwAPI)
        g_vwAPI->RefreshAllStreams();
}

void StreamGridDialog::OnClose(wxCloseEvent&)
{
    // The dialog stays for the next showing; hiding stops its timer.
    Hide();
}

void ShowStreamGridDialog(wxWindow* mainWindow)
{
    // Reuses the one dialog, showing it if it is hidden and otherwise leaving it as it is; a new
    // one is made only while g_gridDialog is null.
    if (g_gridDialog) {
        if (!g_gridDialog->IsShown())
            g_gridDialog->Show();
        return;
    }
    g_gridDialog = new StreamGridDialog(mainWindow, wxID_ANY, StringLabel("ID_STRING_GRID"), wxDefaultPosition,
                                        wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    g_gridDialog->Show();
}
