/*
 * Runs the create panel's two forms against the binding's stream table: controls are found by name
 * once, start-up fills the choices and spin ranges, and Open resets and shows the form m_easyMode
 * picks. Input labels begin with the input index, which handlers read back from the selection.
 * Adding a window turns the form's values into a StreamWindowSpec for OpenStreamWindow;
 * description edits go to the binding, then that input's windows are refreshed. m_shownDescription
 * keeps the stored text last shown, so a refresh can tell an unsaved edit from a change in the
 * store.
 */
#include "panels/CreatePanel.h"
#include "panels/ChoicePosition.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <utility>

#include "panels/InputLabels.h"
#include "panels/SpinRange.h"
#include "platform/gui/WindowCalls.h"
#include "wall/GpuLabels.h"
#include "wall/PanelControl.h"
#include "wall/PanelPages.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

bool g_dynamicPrescale = false;

namespace {

void SelectFirst(wxChoice* choice)
{
    if (choice->GetCount() > 0)
        choice->SetSelection(0);
}

// A record of zeros for an input outside the stream table.
StreamRecord InputRecord(std::uint32_t input)
{
    // An index at or past the count goes to the binding as -1, so the int cast never hands it a
    // position beyond its table.
    return g_vwAPI->GetStreamRecord(input < g_vwAPI->GetStreamCount() ? static_cast<int>(input) : -1);
}

// The binding's description of an input; empty outside the stream table.
std::string StoredDescription(std::uint32_t input)
{
    const char* description =
        input < g_vwAPI->GetStreamCount() ? g_vwAPI->GetStreamDescription(static_cast<int>(input)) : nullptr;
    // A null from the binding reads as an empty string, so "no description" and an empty one
    // compare equal against m_shownDescription.
    return description ? description : "";
}

void ShowError(wxWindow* parent, const char* message)
{
    wxMessageBox(StringLabel(message), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

bool SelectedLeadingNumber(const wxChoice* choice, std::uint32_t& number)
{
    if (choice->GetSelection() == wxNOT_FOUND)
        return false;
    // For a label such as "12 (Board 1) - RGB" this yields 12; checking the selection first keeps
    // the text of no entry from being parsed.
    return LeadingInputIndex(choice->GetStringSelection().utf8_string(), number);
}

bool FitsDesktop(int left, int top, int width, int height, const DesktopRecord& desktop, wxWindow* parent)
{
    // Example: left 1800 and width 200 on a 1920-wide desktop end at 2000, so TooLarge shows
    // "ID_STRING_WH_LARGE"; a width of 0 shows "ID_STRING_WH_SMALL" instead.
    switch (CheckWindowPlacement(left, top, width, height, desktop.width, desktop.height)) {
    case WindowPlacement::TooSmall: ShowError(parent, "ID_STRING_WH_SMALL"); return false;
    case WindowPlacement::TooLarge: ShowError(parent, "ID_STRING_WH_LARGE"); return false;
    case WindowPlacement::Fits: break;
    }
    return true;
}

CreatePanelControls::CreatePanelControls(wxPanel* normalForm, wxPanel* easyForm)
    : normal(normalForm),
      easy(easyForm),
      input(PanelControl<wxChoice>(normalForm, "ID_CREATE_INPUT")),
      description(PanelControl<wxTextCtrl>(normalForm, "ID_DESC")),
      left(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_LEFT")),
      top(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_TOP")),
      width(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_WIDTH")),
      height(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_HEIGHT")),
      regionLeft(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_REGION_LEFT")),
      regionTop(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_REGION_TOP")),
      regionRight(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_REGION_RIGHT")),
      regionBottom(PanelControl<wxSpinCtrl>(normalForm, "ID_CREATE_REGION_BOTTOM")),
      timings(PanelControl<wxWindow>(normalForm, "ID_CREATE_TIMINGS")),
      board(PanelControl<wxChoice>(normalForm, "ID_CREATEALL_BOARD")),
      gpu(PanelControl<wxChoice>(normalForm, "ID_CREATEALL_GPU")),
      dynamic(PanelControl<wxBitmapButton>(normalForm, "ID_CREATE_DYNAMIC")),
      easyInput(PanelControl<wxChoice>(easyForm, "ID_CREATE_INPUTEASY")),
      performance(PanelControl<wxChoice>(easyForm, "ID_CREATE_PERFORMANCE")),
      quality(PanelControl<wxChoice>(easyForm, "ID_CREATE_QUALITY")),
      dynamicEasy(PanelControl<wxBitmapButton>(easyForm, "ID_CREATE_DYNAMICEASY"))
{
}

// m_easyMode starts true, so the easy form is in use until SetEasyMode says otherwise.
CreatePanel::CreatePanel(wxPanel* normal, wxPanel* easy, wxTopLevelWindow* mainWindow,
                         std::function<void(bool)> refreshInputLists)
    : m_controls(normal, easy), m_mainWindow(mainWindow), m_refreshInputLists(std::move(refreshInputLists))
{
}

wxChoice* CreatePanel::InputChoice() const { return m_easyMode ? m_controls.easyInput : m_controls.input; }

// The position equals the input index while the choice holds FillInputChoices' entries, one per
// input in index order; -1 means no selection.
int CreatePanel::ChosenInput() const { return InputChoice()->GetSelection(); }

// The easy choice is set directly, while the normal one goes through ChooseInput so its
// description, ranges and timings follow; a position outside the entries clears both selections.
void CreatePanel::ShowInput(int input)
{
    SelectPosition(*m_controls.easyInput, input);
    ChooseInput(input);
}

// A selection made from code sends no selection event: what belongs to the
// input is shown here, or "Set" and "Add" would act with another input's
// description and ranges.
void CreatePanel::ChooseInput(int input)
{
    SelectPosition(*m_controls.input, input);
    ShowChosenInput();
}

// The operator's text in "ID_DESC" stays unless the store changed under it
// (a layout restored, another client): then it would be written back over
// the input's new description.
void CreatePanel::RefreshChosenInput()
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedLeadingNumber(m_controls.input, input))
        return;
    SetRegionRanges(input);
    EnableTimingsFor(input);
    // Example: the store holds "Cam" and the operator has typed "Lobby"; m_shownDescription is
    // still "Cam", so the typed text stays. If the store now holds "Hall", the two differ and
    // "Hall" replaces the field.
    if (StoredDescription(input) != m_shownDescription)
        ShowDescription(input);
}

void CreatePanel::FillInputChoices()
{
    // Appends without clearing first: a second call would add a second set of entries after the
    // first.
    for (unsigned i = 0; i < g_vwAPI->GetStreamCount(); ++i) {
        const wxString label = wxString::FromUTF8(FormatInputLabel(g_vwAPI, i));
        m_controls.input->Append(label);
        m_controls.easyInput->Append(label);
    }
}

void CreatePanel::FillGpuChoice()
{
    wxChoice* gpus = m_controls.gpu;
    gpus->Clear();
    for (std::uint32_t i = 0; i < g_vwAPI->m_engineCount; ++i)
        gpus->Append(wxString::Format("%u", i));
    CreateGpuLabels();
    gpus->SetSelection(0);
}

// One entry per run of inputs on the same board; the descriptions start empty.
void CreatePanel::FillBoardChoice()
{
    wxChoice* boards = m_controls.board;
    boards->Clear();
    std::int32_t previous = 0;
    // Only a change from the previous input's board adds an entry: boards 1, 1, 2, 1 give the
    // entries "1", "2", "1".
    for (unsigned i = 0; i < g_vwAPI->GetStreamCount(); ++i) {
        const std::int32_t board = g_vwAPI->GetStreamRecord(static_cast<int>(i)).board;
        if (i == 0 || board != previous)
            boards->Append(wxString::Format("%d", board));
        previous = board;
        g_vwAPI->SetStreamDescription(static_cast<int>(i), "");
    }
    boards->SetSelection(0);
}

// From the desktop's size in 64 bits: the library may report any 32-bit size.
void CreatePanel::SetSpinRanges()
{
    const std::int64_t width = g_vwAPI->m_desktop.width;
    const std::int64_t height = g_vwAPI->m_desktop.height;
    // Example: a 1920 x 1080 desktop gives width 1 to 1920 and left 0 to 1919, so a window at left
    // 1919 can be only one pixel wide.
    SetSpinRange(m_controls.width, 1, width);
    SetSpinRange(m_controls.height, 1, height);
    SetSpinRange(m_controls.left, 0, width - 1);
    SetSpinRange(m_controls.top, 0, height - 1);
}

bool CreatePanel::RelabelInputChoice()
{
    wxChoice* choice = InputChoice();
    if (!g_vwAPI)
        return false;
    // The position is read before the loop and put back after it, so the same entry stays selected
    // whatever SetString does to the selection.
    const int position = choice->GetSelection();
    const unsigned count = g_vwAPI->GetStreamCount();
    // Only the labels that changed: a layout restore refreshes every label,
    // and each one set costs the toolkit far more than a comparison.
    for (unsigned i = 0; i < count && i < choice->GetCount(); ++i) {
        const wxString label = wxString::FromUTF8(FormatInputLabel(g_vwAPI, i));
        if (choice->GetString(i) != label)
            choice->SetString(i, label);
    }
    choice->SetSelection(position);
    return true;
}

// Region spins for an input: left and right up to its width, top and bottom
// up to its height, each value held within its range.
void CreatePanel::SetRegionRanges(std::uint32_t input)
{
    // An input outside the table reads as all zeros, so every region spin is held to 0 to 0.
    const StreamRecord record = InputRecord(input);
    SetSpinRange(m_controls.regionLeft, 0, record.width);
    SetSpinRange(m_controls.regionRight, 0, record.width);
    SetSpinRange(m_controls.regionTop, 0, record.height);
    SetSpinRange(m_controls.regionBottom, 0, record.height);
}

// The region ranges of the input, all four spins at 0 (the whole input).
void CreatePanel::ResetRegionSpins(std::uint32_t input)
{
    SetRegionRanges(input);
    ZeroRegionSpins();
}

void CreatePanel::ZeroRegionSpins()
{
    for (wxSpinCtrl* spin :
         {m_controls.regionLeft, m_controls.regionTop, m_controls.regionRight, m_controls.regionBottom})
        spin->SetValue(0);
}

// Custom timings exist only for inputs that are neither video nor IP.
void CreatePanel::EnableTimingsFor(std::uint32_t input)
{
    const std::uint32_t kind = InputRecord(input).kind;
    m_controls.timings->Enable(kind != STREAM_KIND_YUV && kind != STREAM_KIND_IP);
}

void CreatePanel::ShowDescription(std::uint32_t input)
{
    wxTextCtrl* text = m_controls.description;
    text->Clear();
    // Records the stored text, not the field's, so RefreshChosenInput compares later store values
    // against what was shown.
    m_shownDescription = StoredDescription(input);
    text->AppendText(wxString::FromUTF8(m_shownDescription));
}

void CreatePanel::ShowNoDescription()
{
    m_controls.description->Clear();
    m_shownDescription.clear();
}

void CreatePanel::SetDynamicBitmaps(const char* image)
{
    wxBitmap bitmap;
    {
        // wxLogNull silences wx log messages only until this block ends, so errors after the load
        // are reported as usual.
        wxLogNull quiet;  // a missing picture leaves the buttons as they are
        const wxString path = wxGetCwd() + "/" + image;
        if (wxFileExists(path))
            bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!bitmap.IsOk())
        return;
    m_controls.dynamic->SetBitmapLabel(bitmap);
    m_controls.dynamicEasy->SetBitmapLabel(bitmap);
}

void CreatePanel::ShowNormalForm()
{
    m_controls.normal->Show();
    MakeDefaultButton(m_controls.normal, "ID_CREATE_ADD");
}

void CreatePanel::ShowEasyForm()
{
    m_controls.easy->Show();
    MakeDefaultButton(m_controls.easy, "ID_CREATE_ADD");
}

bool CreatePanel::ReadWindowSpec(const DesktopRecord& desktop, wxWindow* parent, StreamWindowSpec* spec) const
{
    std::uint32_t input = 0;
    if (m_easyMode) {
        if (!SelectedLeadingNumber(m_controls.easyInput, input))
            return false;
        const StreamRecord record = InputRecord(input);
        spec->input = static_cast<int>(input);
        spec->position = wxPoint(0, 0);
        spec->size = wxSize(400, 300);
        // Example: performance entry 2 with a source rate of 60 gives 36; quality entry 1 on a
        // 1920 x 1080 input gives 1536 x 864; entry 0 gives 0 and 0 x 0, no decimation and no
        // prescale.
        spec->frameRate = EasyFrameRate(m_controls.performance->GetSelection(), record.sourceRate);
        spec->prescale = EasyPrescale(m_controls.quality->GetSelection(), record.width, record.height);
        spec->region = RECT{0, 0, 0, 0};
        return true;
    }
    if (!SelectedLeadingNumber(m_controls.input, input))
        return false;
    // All four values are read and checked before spec is touched, so on false the caller's spec
    // is left as it was.
    const int width = m_controls.width->GetValue();
    const int height = m_controls.height->GetValue();
    const int left = m_controls.left->GetValue();
    const int top = m_controls.top->GetValue();
    if (!FitsDesktop(left, top, width, height, desktop, parent))
        return false;
    spec->input = static_cast<int>(input);
    spec->position = wxPoint(left, top);
    spec->size = wxSize(width, height);
    // Zero frame rate and a 0 x 0 prescale ask for no decimation and no prescale, as the easy
    // form's entry 0 does.
    spec->frameRate = 0;
    spec->prescale = PrescaleSize{0, 0};
    spec->region = RECT{m_controls.regionLeft->GetValue(), m_controls.regionTop->GetValue(),
                        m_controls.regionRight->GetValue(), m_controls.regionBottom->GetValue()};
    return true;
}

void CreatePanel::Open(wxWindow* mainMenu)
{
    if (!g_vwAPI)
        return;
    if (mainMenu)
        mainMenu->Hide();
    if (m_easyMode) {
        SelectFirst(m_controls.performance);
        SelectFirst(m_controls.quality);
        SelectFirst(m_controls.easyInput);
        ShowEasyForm();
        return;
    }
    // Each opening starts from defaults: input 0's ranges with a zero region, a 400 x 300 window
    // at 0,0, and the first entry of every choice.
    ResetRegionSpins(0);
    m_controls.width->SetValue(400);
    m_controls.height->SetValue(300);
    m_controls.left->SetValue(0);
    m_controls.top->SetValue(0);
    SelectFirst(m_controls.input);
    EnableTimingsFor(0);
    SelectFirst(m_controls.gpu);
    SelectFirst(m_controls.board);
    std::uint32_t input = 0;
    if (SelectedLeadingNumber(m_controls.input, input))
        ShowDescription(input);
    else
        ShowNoDescription();
    ShowNormalForm();
}

void CreatePanel::SwitchForm()
{
    if (m_easyMode) {
        m_controls.easy->Hide();
        SelectFirst(m_controls.performance);
        SelectFirst(m_controls.quality);
        // m_easyMode changes before m_refreshInputLists runs, so anything it reads through
        // EasyMode or InputChoice sees the form being switched to.
        m_easyMode = false;
        m_refreshInputLists(false);
        // Back in the normal form the first input is chosen from code, with its description and
        // ranges, whatever the easy form had selected.
        ChooseInput(0);
        ShowNormalForm();
    } else {
        m_controls.normal->Hide();
        m_easyMode = true;
        SelectFirst(m_controls.performance);
        SelectFirst(m_controls.quality);
        m_refreshInputLists(false);
        SelectFirst(m_controls.easyInput);
        ShowEasyForm();
    }
}

// What belongs to the input chosen in the normal form, whether by hand or
// from code; the region the operator typed stays, within the input's ranges.
// Without an entry, as on opening: the ranges and timings of input 0, no
// description.
void CreatePanel::ShowChosenInput()
{
    if (!g_vwAPI)
        return;
    std::uint32_t input = 0;
    const bool chosen = SelectedLeadingNumber(m_controls.input, input);
    SetRegionRanges(input);
    EnableTimingsFor(input);
    if (chosen)
        ShowDescription(input);
    else
        ShowNoDescription();
}

// A hand selection zeroes the region after the new ranges are set, while ChooseInput keeps the
// typed region; with no usable selection nothing changes.
void CreatePanel::InputChosen()
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedLeadingNumber(m_controls.input, input))
        return;
    ShowChosenInput();
    ZeroRegionSpins();
}

void CreatePanel::AddWindow()
{
    if (!g_vwAPI)
        return;
    StreamWindowSpec spec;
    if (ReadWindowSpec(g_vwAPI->m_desktop, m_mainWindow, &spec))
        OpenStreamWindow(spec);
    RaiseShownWindow(m_mainWindow);
}

void CreatePanel::SetDescription()
{
    std::uint32_t input = 0;
    // The count check stops a label number past the stream table from reaching the binding.
    if (!g_vwAPI || !SelectedLeadingNumber(m_controls.input, input) || input >= g_vwAPI->GetStreamCount())
        return;
    // Example: "Cam 1\r\nspare" is stored as "Cam 1"; text without a line end goes whole.
    const std::string line = FirstLine(m_controls.description->GetValue().utf8_string());
    // The binding keeps at most 99 bytes and never cuts a character in two.
    g_vwAPI->SetStreamDescription(static_cast<int>(input), line.c_str());
    // Reads the stored value back instead of keeping line, since the binding may shorten it; a
    // later RefreshChosenInput then finds no change.
    m_shownDescription = StoredDescription(input);
    RefreshStreamWindowsOf(static_cast<int>(input));
}

void CreatePanel::ClearDescription()
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedLeadingNumber(m_controls.input, input) || input >= g_vwAPI->GetStreamCount())
        return;
    g_vwAPI->SetStreamDescription(static_cast<int>(input), "");
    ShowNoDescription();
    RefreshStreamWindowsOf(static_cast<int>(input));
}

void CreatePanel::ToggleRates()
{
    g_showRates = !g_showRates;
    if (g_showRates)
        return;  // the rate timer fills the rates in
    // Turning rates off zeroes each frame's shown counts and repaints it, so no stale figures
    // remain on screen.
    for (StreamFrame* frame : g_frameList) {
        frame->m_shownRendered = 0;
        frame->m_shownCaptured = 0;
        frame->Refresh();
    }
}

void CreatePanel::ToggleDynamicPrescale()
{
    if (!g_vwAPI)
        return;
    if (g_dynamicPrescale) {
        g_vwAPI->SetAutoPrescale(false);
        SetDynamicBitmaps("dynamicoff.png");
        g_dynamicPrescale = false;
    } else {
        g_vwAPI->SetAutoPrescale(true);
        SetDynamicBitmaps("dynamicon.png");
        g_dynamicPrescale = true;
    }
}

void CreatePanel::DeleteAllWindows()
{
    if (!g_vwAPI)
        return;
    // All three closes run between BeginCodeSection(0) and EndCodeSection(0), stream windows and
    // previews before the binding's streams.
    g_vwAPI->BeginCodeSection(0);
    CloseAllStreamWindows();
    CloseAllPreviews();
    g_vwAPI->CloseAllStreams();
    g_vwAPI->EndCodeSection(0);
}
