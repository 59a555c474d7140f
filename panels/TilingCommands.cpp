// The create panel's bulk commands: a stream window for every usable input of
// a board or of the wall, previews, and the GPU identify windows.
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "panels/CreatePanelRules.h"
#include "panels/Tiling.h"
#include "panels/TilingCommands.h"
#include "platform/gui/WindowCalls.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/WindowLists.h"

namespace {

bool CtrlAndAltHeldNow() { return wxGetKeyState(WXK_CONTROL) && wxGetKeyState(WXK_ALT); }

// The leading number of a choice's selected entry; 0 with no selection.
std::uint32_t ChoiceNumber(const char* name)
{
    const wxChoice* choice = FindControl<wxChoice>(name);
    std::uint32_t number = 0;
    if (!choice || choice->GetSelection() == wxNOT_FOUND ||
        !LeadingInputIndex(choice->GetStringSelection().utf8_string(), number))
        return 0;
    return number;
}

int ChoiceEntry(const char* name)
{
    const wxChoice* choice = FindControl<wxChoice>(name);
    return choice ? choice->GetSelection() : wxNOT_FOUND;
}

int SpinValue(const char* name)
{
    const wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name);
    return spin ? spin->GetValue() : 0;
}

// The usable inputs in index order; of one board only when board is given.
std::vector<std::uint32_t> UsableInputs(const std::int32_t* board)
{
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
    if (!g_vwAPI->m_engines || gpu >= g_vwAPI->m_engineCount)
        return RECT{0, 0, 0, 0};
    return g_vwAPI->m_engines[gpu].bounds;
}

std::int32_t ChosenBoard() { return static_cast<std::int32_t>(ChoiceNumber("ID_CREATEALL_BOARD")); }

PreviewFrame* NewPreview(std::uint32_t input, const wxPoint& position, const wxSize& size)
{
    return new PreviewFrame(input, position, size, wxDEFAULT_FRAME_STYLE);
}

}  // namespace

bool (*g_ctrlAndAltHeld)() = CtrlAndAltHeldNow;

int IdentifyLabelWidth(unsigned output) { return output < 10 ? 100 : output < 100 ? 115 : 130; }

void tsFrame::OnCreateBoard(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    g_vwAPI->BeginCodeSection(0);
    const std::int32_t board = ChosenBoard();
    const std::vector<std::uint32_t> inputs = UsableInputs(&board);
    const Tiling tiling =
        TileWindows(OutputRect(ChoiceNumber("ID_CREATEALL_GPU")), SpinValue("ID_CREATE_WIDTH"),
                    SpinValue("ID_CREATE_HEIGHT"), static_cast<std::uint32_t>(inputs.size()), TileRows::Board);
    for (std::size_t k = 0; k < tiling.positions.size(); ++k)
        AddStreamWindow(inputs[k], wxPoint(tiling.positions[k].x, tiling.positions[k].y),
                        wxSize(tiling.width, tiling.height), 0, PrescaleSize{0, 0}, RECT{0, 0, 0, 0});
    g_vwAPI->EndCodeSection(0);
}

void tsFrame::OnCreateAll(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    g_vwAPI->BeginCodeSection(0);
    const std::vector<std::uint32_t> inputs = UsableInputs(nullptr);
    const auto count = static_cast<std::uint32_t>(inputs.size());
    const Tiling tiling = m_easyMode
                              ? TileWindows(OutputRect(0), 400, 300, count, TileRows::All)
                              : TileWindows(OutputRect(ChoiceNumber("ID_CREATEALL_GPU")), SpinValue("ID_CREATE_WIDTH"),
                                            SpinValue("ID_CREATE_HEIGHT"), count, TileRows::All);
    const int performance = ChoiceEntry("ID_CREATE_PERFORMANCE");
    const int quality = ChoiceEntry("ID_CREATE_QUALITY");
    for (std::size_t k = 0; k < tiling.positions.size(); ++k) {
        std::int32_t rate = 0;
        PrescaleSize prescale{0, 0};
        if (m_easyMode) {
            // Each window's fractions are of its own input.
            const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(inputs[k]));
            rate = EasyFrameRate(performance, record.sourceRate);
            prescale = EasyPrescale(quality, record.width, record.height);
        }
        AddStreamWindow(inputs[k], wxPoint(tiling.positions[k].x, tiling.positions[k].y),
                        wxSize(tiling.width, tiling.height), rate, prescale, RECT{0, 0, 0, 0});
    }
    RaiseShownWindow(this);
    g_vwAPI->EndCodeSection(0);
}

void tsFrame::OnAddPreview(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    if (g_ctrlAndAltHeld && g_ctrlAndAltHeld()) {
        const std::int32_t board = ChosenBoard();
        const std::vector<std::uint32_t> inputs = UsableInputs(&board);
        const Tiling tiling =
            TileWindows(OutputRect(ChoiceNumber("ID_CREATEALL_GPU")), SpinValue("ID_CREATE_WIDTH"),
                        SpinValue("ID_CREATE_HEIGHT"), static_cast<std::uint32_t>(inputs.size()), TileRows::Board);
        for (std::size_t k = 0; k < tiling.positions.size(); ++k) {
            PreviewFrame* preview = NewPreview(inputs[k], wxPoint(tiling.positions[k].x, tiling.positions[k].y),
                                               wxSize(tiling.width, tiling.height));
            preview->Show();
            g_previewFrameList.Append(preview);
        }
        return;
    }

    std::uint32_t input = ChoiceNumber(m_easyMode ? "ID_CREATE_INPUTEASY" : "ID_CREATE_INPUT");
    int width = 400;
    int height = 300;
    int left = 0;
    int top = 0;
    if (!m_easyMode) {
        width = SpinValue("ID_CREATE_WIDTH");
        height = SpinValue("ID_CREATE_HEIGHT");
        left = SpinValue("ID_CREATE_LEFT");
        top = SpinValue("ID_CREATE_TOP");
    }
    if (FitsDesktop(left, top, width, height, m_vwAPI.m_desktop, this)) {
        PreviewFrame* preview = NewPreview(input, wxPoint(left, top), wxSize(width, height));
        g_previewFrameList.Append(preview);
        preview->Show();
    }
    RaiseShownWindow(this);
}

void tsFrame::OnIdentifyGPUs(wxCommandEvent&)
{
    if (!g_vwAPI || !g_vwAPI->m_engines)
        return;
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
        window->SetBackgroundColour(wxColour(red, green, blue, wxALPHA_OPAQUE));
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
        window->Update();
        g_engineList.Append(window);
    }
}
