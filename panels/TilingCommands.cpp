/*
 * Carries out the create panel's bulk commands: stream windows for every usable input of one board
 * or of all boards, preview frames, and one coloured identifying window per GPU output. Inputs are
 * filtered through IsUsableInput and placed by TileWindows over the output picked in the panel's
 * GPU choice. Each placed window is then opened with OpenStreamWindow or as a PreviewFrame. The
 * stream-opening loops run between BeginCodeSection(0) and EndCodeSection(0) on the library.
 */
#include "panels/TilingCommands.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "panels/CreatePanel.h"
#include "panels/CreatePanelRules.h"
#include "panels/Tiling.h"
#include "platform/gui/WindowCalls.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace {

bool CtrlAndAltHeldNow() { return wxGetKeyState(WXK_CONTROL) && wxGetKeyState(WXK_ALT); }

// The leading number of a choice's selected entry; 0 with no selection.
std::uint32_t ChoiceNumber(const wxChoice* choice)
{
    std::uint32_t number = 0;
    return SelectedLeadingNumber(choice, number) ? number : 0;
}

// The usable inputs in index order; of one board only when board is given.
std::vector<std::uint32_t> UsableInputs(const std::int32_t* board)
{
    // Reads each input's record from the library once; a given board is matched against
    // record.board.
    std::vector<std::uint32_t> inputs;
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(i));
        if (!IsUsableInput(g_vwAPI->IsStreamReady(static_cast<int>(i)), record.kind, record.status))
            continue;
        if (board && record.board != *board)
            continue;
        inputs.push_back(i);
    }
    return inputs;
}

// A GPU output's rectangle; all zero outside the engine table.
RECT OutputRect(std::uint32_t gpu)
{
    // A null table or an out-of-range index gives an empty rectangle, which TileWindows rejects,
    // so no window is placed.
    if (!g_vwAPI->m_engines || gpu >= g_vwAPI->m_engineCount)
        return RECT{0, 0, 0, 0};
    return g_vwAPI->m_engines[gpu].bounds;
}

PreviewFrame* NewPreview(std::uint32_t input, const wxPoint& position, const wxSize& size)
{
    return new PreviewFrame(input, position, size, wxDEFAULT_FRAME_STYLE);
}

// The usable inputs of the chosen board tiled over the chosen output, at the
// normal form's size at most.
struct BoardTiling {
    std::vector<std::uint32_t> inputs;
    Tiling tiling;
};

// The k-th window of a tiling: the whole input at the input's own frame rate
// and size unless the caller asks for others.
StreamWindowSpec TiledWindow(std::uint32_t input, const Tiling& tiling, std::size_t k)
{
    StreamWindowSpec spec;
    spec.input = static_cast<int>(input);
    spec.position = wxPoint(tiling.positions[k].x, tiling.positions[k].y);
    spec.size = wxSize(tiling.width, tiling.height);
    return spec;
}

BoardTiling TileChosenBoard(const CreatePanelControls& controls)
{
    BoardTiling board;
    const auto chosen = static_cast<std::int32_t>(ChoiceNumber(controls.board));
    // The board number comes from the board choice, the output from the GPU choice, and the start
    // size from the panel's width and height spins.
    board.inputs = UsableInputs(&chosen);
    // TileWindows places either all inputs.size() windows or none, so inputs[k] is in range for
    // every placed position.
    board.tiling =
        TileWindows(OutputRect(ChoiceNumber(controls.gpu)), controls.width->GetValue(), controls.height->GetValue(),
                    static_cast<std::uint32_t>(board.inputs.size()), TileRows::Board);
    return board;
}

}  // namespace

// A replaceable function pointer for the key test; AddPreview treats null as keys not held.
bool (*g_ctrlAndAltHeld)() = CtrlAndAltHeldNow;

// The label width grows with the digits of the output number: 9 gives 100, 42 gives 115, and 100
// or more gives 130.
int IdentifyLabelWidth(unsigned output) { return output < 10 ? 100 : output < 100 ? 115 : 130; }

TilingCommands::TilingCommands(const CreatePanel& panel, wxTopLevelWindow* mainWindow)
    : m_panel(panel), m_mainWindow(mainWindow)
{
}

void TilingCommands::CreateBoard()
{
    if (!g_vwAPI)
        return;
    g_vwAPI->BeginCodeSection(0);
    const BoardTiling board = TileChosenBoard(m_panel.Controls());
    const Tiling& tiling = board.tiling;
    for (std::size_t k = 0; k < tiling.positions.size(); ++k)
        OpenStreamWindow(TiledWindow(board.inputs[k], tiling, k));
    g_vwAPI->EndCodeSection(0);
}

void TilingCommands::CreateAll()
{
    if (!g_vwAPI)
        return;
    const CreatePanelControls& controls = m_panel.Controls();
    const bool easyMode = m_panel.EasyMode();
    g_vwAPI->BeginCodeSection(0);
    const std::vector<std::uint32_t> inputs = UsableInputs(nullptr);
    const auto count = static_cast<std::uint32_t>(inputs.size());
    // Easy mode ignores the GPU choice and the size spins and starts at 400 x 300 on output 0;
    // otherwise it uses the chosen output and the spins' sizes.
    const Tiling tiling = easyMode ? TileWindows(OutputRect(0), 400, 300, count, TileRows::All)
                                   : TileWindows(OutputRect(ChoiceNumber(controls.gpu)), controls.width->GetValue(),
                                                 controls.height->GetValue(), count, TileRows::All);
    // Read once for all windows; only easy mode uses them.
    const int performance = controls.performance->GetSelection();
    const int quality = controls.quality->GetSelection();
    for (std::size_t k = 0; k < tiling.positions.size(); ++k) {
        StreamWindowSpec spec = TiledWindow(inputs[k], tiling, k);
        if (easyMode) {
            // Each window's fractions are of its own input.
            const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(inputs[k]));
            spec.frameRate = EasyFrameRate(performance, record.sourceRate);
            spec.prescale = EasyPrescale(quality, record.width, record.height);
        }
        OpenStreamWindow(spec);
    }
    RaiseShownWindow(m_mainWindow);
    g_vwAPI->EndCodeSection(0);
}

void TilingCommands::AddPreview()
{
    if (!g_vwAPI)
        return;
    const CreatePanelControls& controls = m_panel.Controls();
    // With Ctrl and Alt held, each usable input of the chosen board gets a preview at its tiled
    // place instead of the one chosen input; this path skips the desktop check and returns without
    // raising the main window.
    if (g_ctrlAndAltHeld && g_ctrlAndAltHeld()) {
        const BoardTiling board = TileChosenBoard(controls);
        const Tiling& tiling = board.tiling;
        for (std::size_t k = 0; k < tiling.positions.size(); ++k) {
            PreviewFrame* preview = NewPreview(board.inputs[k], wxPoint(tiling.positions[k].x, tiling.positions[k].y),
                                               wxSize(tiling.width, tiling.height));
            preview->Show();
            g_previewFrameList.Append(preview);
        }
        return;
    }

    const bool easyMode = m_panel.EasyMode();
    std::uint32_t input = ChoiceNumber(m_panel.InputChoice());
    // Easy mode opens a 400 x 300 preview at 0, 0; otherwise the four spins give its size and
    // place.
    int width = 400;
    int height = 300;
    int left = 0;
    int top = 0;
    if (!easyMode) {
        width = controls.width->GetValue();
        height = controls.height->GetValue();
        left = controls.left->GetValue();
        top = controls.top->GetValue();
    }
    // A preview is made only when that rectangle passes FitsDesktop against the library's desktop;
    // the main window is raised either way.
    if (FitsDesktop(left, top, width, height, g_vwAPI->m_desktop, m_mainWindow)) {
        PreviewFrame* preview = NewPreview(input, wxPoint(left, top), wxSize(width, height));
        g_previewFrameList.Append(preview);
        preview->Show();
    }
    RaiseShownWindow(m_mainWindow);
}

void TilingCommands::IdentifyGpus()
{
    if (!g_vwAPI || !g_vwAPI->m_engines)
        return;
    // One borderless window per engine, kept off the taskbar, covers that engine's bounds and is
    // titled with its index.
    for (std::uint32_t i = 0; i < g_vwAPI->m_engineCount; ++i) {
        const RECT bounds = g_vwAPI->m_engines[i].bounds;
        const wxString title = wxString::Format(" GPU %u ", i);
        auto* window = new tsIdentifyGPU(nullptr, wxID_ANY, title, wxPoint(bounds.left, bounds.top),
                                         wxSize(bounds.right - bounds.left, bounds.bottom - bounds.top),
                                         wxFRAME_NO_TASKBAR | wxBORDER_NONE);
        // Drawn one after the other: red, green, blue.
        const unsigned char red = static_cast<unsigned char>(std::rand() % 255);
        const unsigned char green = static_cast<unsigned char>(std::rand() % 255);
        const unsigned char blue = static_cast<unsigned char>(std::rand() % 255);
        // Each channel from rand() % 255 lies in 0..254, and the colour is opaque.
        window->SetBackgroundColour(wxColour(red, green, blue, wxALPHA_OPAQUE));
        // The label starts at the fixed width for the index's digit count and 32 pixels high.
        auto* label = new wxStaticText(window, wxID_ANY, title, wxPoint(0, 0), wxSize(IdentifyLabelWidth(i), 32),
                                       wxST_NO_AUTORESIZE);
        label->SetFont(wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                              wxFONTENCODING_DEFAULT));
        label->SetBackgroundColour(*wxWHITE);
        label->SetForegroundColour(*wxBLACK);
        // Those sizes are the least: this platform's bold font needs more room
        // for " GPU %d ", and a cut label would hide the very number it shows.
        wxSize labelSize = label->GetTextExtent(title);
        labelSize.IncTo(wxSize(IdentifyLabelWidth(i), 32));
        label->SetSize(labelSize);
        window->Show();
        // Update repaints the window at once instead of waiting for the event loop.
        window->Update();
        g_engineList.Append(window);
    }
}
