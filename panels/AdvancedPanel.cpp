/*
 * Implements the advanced panel on top of the global binding g_vwAPI. ShowSettings fills the
 * controls from the input's stream record and the binding's queries, then disables what the
 * input's kind rules out. Apply and Reset write back to the input whose number the "ID_ADV_INPUT"
 * label holds. The colour and calibration spins send their value at once and queue an input event
 * to the main window. InitFilterChoices must run before the filter choice is used, since its
 * positions index m_filterChoices.
 */
#include "panels/AdvancedPanel.h"
#include "panels/ChoicePosition.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/gui/SpinControls.h"
#include "wall/CustomEvents.h"
#include "wall/PanelControl.h"
#include "wall/PanelPages.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

// The calibration spins in CalibrationSpin order: each one's control and the
// binding's setter that its own change calls.
struct CalibrationRow {
    // The XRC name the constructor looks the spin up by.
    const char* name;
    // The binding's setter that OnCalibrationSpin calls with the spin's new value.
    bool (vwAPIClass::*set)(int input, std::int32_t value);
};
// Indexed by CalibrationSpin, so the rows must stay in the enum's order; a swapped row would send
// one spin's value through another's setter.
const CalibrationRow kCalibrationRows[AdvancedPanel::CAL_SPINS] = {
    {"ID_ADV_CALWIDTH", &vwAPIClass::SetInputPLLRate},
    {"ID_ADV_CALPHASE", &vwAPIClass::SetInputPhaseAdjust},
    {"ID_ADV_CALH", &vwAPIClass::SetCaptureOffsetX},
    {"ID_ADV_CALV", &vwAPIClass::SetCaptureOffsetY},
};

// The binding's record of an input; zeros outside the stream table.
StreamRecord RecordOf(unsigned input)
{
    // Out-of-range inputs become -1; e.g. an unselected choice (-1) cast to unsigned is
    // 4294967295, which fails the count check and yields the zero record.
    return g_vwAPI->GetStreamRecord(input < g_vwAPI->GetStreamCount() ? static_cast<int>(input) : -1);
}

// Widened to 64 bits so record fields of any of the binding's integer types format without
// narrowing.
std::string Number(std::int64_t value) { return std::to_string(value); }

// SetLabelText shows the text literally, so an '&' in a value is not taken as a mnemonic.
void SetText(wxStaticText* text, const std::string& value) { text->SetLabelText(wxString::FromUTF8(value)); }
// Sets the field's value without a text event.
void SetText(wxTextCtrl* field, const std::string& value) { field->ChangeValue(wxString::FromUTF8(value)); }
// Apply sends the number that the field's text starts with, as LeadingNumber reads it.
std::int32_t NumberIn(const wxTextCtrl* field) { return LeadingNumber(field->GetValue().utf8_string()); }

// Queued rather than processed, so the main window handles it after the spin handler returns; the
// handler's queue takes ownership of the heap event.
void QueueInputEvent(wxWindow* window, wxEventType type, int input)
{
    auto* event = new wxInputEvent(type);
    event->m_input = input;
    window->GetEventHandler()->QueueEvent(event);
}

}  // namespace

// m_otherPages is kept by reference, so the PageSet must outlive the panel.
AdvancedPanel::AdvancedPanel(wxPanel* panel, wxWindow* mainWindow, wxChoice* createInput,
                             std::function<void(int)> chooseCreateInput, const PageSet& otherPages)
    : m_panel(panel),
      m_mainWindow(mainWindow),
      m_createInput(createInput),
      m_chooseCreateInput(std::move(chooseCreateInput)),
      m_otherPages(otherPages),
      m_input(PanelControl<wxStaticText>(panel, "ID_ADV_INPUT")),
      m_board(PanelControl<wxStaticText>(panel, "ID_ADV_BOARD")),
      m_serial(PanelControl<wxStaticText>(panel, "ID_ADV_SERIAL")),
      m_width(PanelControl<wxStaticText>(panel, "ID_ADV_WIDTH")),
      m_height(PanelControl<wxStaticText>(panel, "ID_ADV_HEIGHT")),
      m_refresh(PanelControl<wxStaticText>(panel, "ID_ADV_REFRESH")),
      m_fpga1(PanelControl<wxStaticText>(panel, "ID_ADV_FPGA1")),
      m_version1(PanelControl<wxStaticText>(panel, "ID_ADV_VER1")),
      m_frameSize(PanelControl<wxStaticText>(panel, "ID_ADV_SIZE")),
      m_fpga2(PanelControl<wxStaticText>(panel, "ID_ADV_FPGA2")),
      m_version2(PanelControl<wxStaticText>(panel, "ID_ADV_VER2")),
      m_cropLeft(PanelControl<wxTextCtrl>(panel, "ID_ADV_CLEFT")),
      m_cropTop(PanelControl<wxTextCtrl>(panel, "ID_ADV_CTOP")),
      m_cropRight(PanelControl<wxTextCtrl>(panel, "ID_ADV_CRIGHT")),
      m_cropBottom(PanelControl<wxTextCtrl>(panel, "ID_ADV_CBOTTOM")),
      m_decimation(PanelControl<wxTextCtrl>(panel, "ID_ADV_DEC")),
      m_prescaleW(PanelControl<wxTextCtrl>(panel, "ID_ADV_PREW")),
      m_prescaleH(PanelControl<wxTextCtrl>(panel, "ID_ADV_PREH")),
      m_filter(PanelControl<wxChoice>(panel, "ID_ADV_FILTER")),
      m_rotation(PanelControl<wxChoice>(panel, "ID_ADV_ROTATION")),
      m_detect(PanelControl<wxChoice>(panel, "ID_ADV_DETECT")),
      m_colorDecimation(PanelControl<wxCheckBox>(panel, "ID_ADV_COLORDEC")),
      m_brightness(PanelControl<wxSpinCtrl>(panel, "ID_ADV_BRI")),
      m_contrast(PanelControl<wxSpinCtrl>(panel, "ID_ADV_CON")),
      m_saturation(PanelControl<wxSpinCtrl>(panel, "ID_ADV_SAT")),
      m_hue(PanelControl<wxSpinCtrl>(panel, "ID_ADV_HUE")),
      m_calibration(),
      m_applyButton(PanelControl<wxButton>(panel, "ID_APPLY_ADV")),
      m_resetButton(PanelControl<wxButton>(panel, "ID_RESET_ADV")),
      m_filterChoices()
{
    // Each calibration spin is found by the name in its table row, so m_calibration follows
    // CalibrationSpin order.
    for (int spin = 0; spin < CAL_SPINS; ++spin)
        m_calibration[spin] = PanelControl<wxSpinCtrl>(panel, kCalibrationRows[spin].name);
}

// The input is read back from the label that FillIdentityFields wrote; e.g. a label of "3" gives
// input 3.
int AdvancedPanel::ShownInput() const { return LeadingNumber(m_input->GetLabelText().utf8_string()); }

// Only sets the four values; the callers follow with ApplyStream so they take effect.
void AdvancedPanel::SendColors(int input)
{
    g_vwAPI->SetBrightness(input, m_brightness->GetValue());
    g_vwAPI->SetContrast(input, m_contrast->GetValue());
    g_vwAPI->SetSaturation(input, m_saturation->GetValue());
    g_vwAPI->SetHue(input, m_hue->GetValue());
}

// Rebuilds both together, so position i of "ID_ADV_FILTER" always names m_filterChoices[i].
void AdvancedPanel::InitFilterChoices()
{
    m_filterChoices = DeinterlaceFilters();
    m_filter->Clear();
    for (const FilterChoice& filter : m_filterChoices)
        m_filter->Append(wxString::FromUTF8(filter.name));
}

void AdvancedPanel::ShowSettings(unsigned inputIndex, bool keepDetection)
{
    if (!g_vwAPI)
        return;
    const int index = static_cast<int>(inputIndex);
    const StreamRecord record = RecordOf(inputIndex);
    const ShownSettings shown = ShownSettingsOf(record);

    // Reset and Apply stay live while an input is shown.
    m_applyButton->Enable(true);
    m_resetButton->Enable(true);
    m_otherPages.Hide();
    // In this order: each step asks the binding for what it shows.
    FillIdentityFields(index, record);
    FillScalingFields(index, shown);
    SelectFilter(index);
    FillColorFields(inputIndex);
    FillCropFields(shown);
    FillBoardFields(record.board);
    FillCalibrationFields(inputIndex);
    SelectOrientation(index, keepDetection);
    // Must come after the fills: FillScalingFields and FillCalibrationFields enable controls, and
    // this step disables them again for YUV and IP inputs.
    EnableForKind(index, record);
    m_panel->Show();
}

void AdvancedPanel::FillIdentityFields(int index, const StreamRecord& record)
{
    SetText(m_input, Number(index));
    SetText(m_board, Number(record.board));
    SetText(m_width, Number(record.width));
    SetText(m_height, Number(record.height));
    SetText(m_refresh, Number(record.sourceRate));
    SetText(m_frameSize, FrameSizeText(record));
}

// Decimation controls are re-enabled here because an IP input shown before may have left them
// disabled.
void AdvancedPanel::FillScalingFields(int index, const ShownSettings& shown)
{
    SetText(m_decimation, Number(shown.decimation));
    m_decimation->Enable(true);
    m_colorDecimation->SetValue(g_vwAPI->GetColorDecimation(index));
    m_colorDecimation->Enable(true);
    SetText(m_prescaleW, Number(shown.prescaleWidth));
    SetText(m_prescaleH, Number(shown.prescaleHeight));
}

// Position 0 is chosen first, so a filtering value missing from the table shows the first entry;
// e.g. value 7 with no match leaves position 0.
void AdvancedPanel::SelectFilter(int index)
{
    SelectPosition(*m_filter, 0);
    const std::int32_t filtering = g_vwAPI->GetFiltering(index);
    for (std::size_t i = 0; i < m_filterChoices.size(); ++i)
        if (m_filterChoices[i].value == filtering) {
            SelectPosition(*m_filter, static_cast<int>(i));
            break;
        }
}

void AdvancedPanel::FillCropFields(const ShownSettings& shown)
{
    SetText(m_cropLeft, Number(shown.crop.left));
    SetText(m_cropTop, Number(shown.crop.top));
    SetText(m_cropRight, Number(shown.crop.right));
    SetText(m_cropBottom, Number(shown.crop.bottom));
}

// The serial and FPGA texts are looked up by board number in the binding's board and FPGA tables.
void AdvancedPanel::FillBoardFields(std::int32_t board)
{
    SetText(m_serial, BoardSerialText(g_vwAPI->m_boards, g_vwAPI->m_boardCount, board));
    const FpgaTexts fpgas = BoardFpgaTexts(g_vwAPI->m_fpgas, g_vwAPI->m_fpgaCount, board);
    SetText(m_fpga1, fpgas.model1);
    SetText(m_fpga2, fpgas.model2);
    SetText(m_version1, fpgas.version1);
    SetText(m_version2, fpgas.version2);
}

void AdvancedPanel::SelectOrientation(int index, bool keepDetection)
{
    SelectPosition(*m_rotation, 0);
    SelectPosition(*m_rotation, g_vwAPI->GetRotation(index));
    // With keepDetection the operator's choice stays; otherwise 0, or 1 when the binding reports
    // auto detection on.
    if (!keepDetection) {
        SelectPosition(*m_detect, 0);
        if (g_vwAPI->GetAutoDetection(index))
            SelectPosition(*m_detect, 1);
    }
}

void AdvancedPanel::EnableForKind(int index, const StreamRecord& record)
{
    // Deinterlacing is offered only for interlaced streams; an IP input is decided again below by
    // its camera type.
    m_filter->Enable((record.flags & STREAM_INTERLACED) != 0);
    // Calibration values filled earlier stay visible but cannot be changed for these kinds.
    if (record.kind == STREAM_KIND_YUV || record.kind == STREAM_KIND_IP)
        for (wxSpinCtrl* spin : m_calibration)
            spin->Enable(false);
    if (record.kind == STREAM_KIND_IP) {
        // Only a Mavix camera's decoder deinterlaces; decimation is the decoder's own.
        CameraRecord camera = g_vwAPI->GetCameraRecord(index);
        const CameraRecordWipe wipe(camera);
        m_filter->Enable(camera.type == 12);
        m_decimation->Enable(false);
        m_colorDecimation->Enable(false);
    }
}

// Both offsets come from one query, so X and Y are always enabled or disabled together.
void AdvancedPanel::FillCalibrationFields(unsigned inputIndex)
{
    if (!g_vwAPI)
        return;
    const int index = static_cast<int>(inputIndex);
    std::int32_t pll = 0, phase = 0, x = 0, y = 0;
    const bool hasPll = g_vwAPI->QueryInputPLLRate(index, &pll);
    const bool hasPhase = g_vwAPI->QueryInputPhaseAdjust(index, &phase);
    const bool hasOffsets = g_vwAPI->QueryCaptureStartOffsets(index, &x, &y);
    // The library's units and ranges: a value beyond the controls' own ranges
    // is shown as it is, and goes back unchanged with the next Apply.
    const std::int32_t values[CAL_SPINS] = {pll, phase, x, y};
    // A spin whose query failed shows 0 but is disabled; Apply sends only enabled spins, so that 0
    // is never written back.
    const bool known[CAL_SPINS] = {hasPll, hasPhase, hasOffsets, hasOffsets};
    for (int spin = 0; spin < CAL_SPINS; ++spin)
        SetReportedSpinValue(m_calibration[spin], values[spin]);
    for (int spin = 0; spin < CAL_SPINS; ++spin)
        m_calibration[spin]->Enable(known[spin]);
}

void AdvancedPanel::FillColorFields(unsigned inputIndex)
{
    if (!g_vwAPI)
        return;
    // Inputs outside the stream table show neutral defaults: 50 for brightness, contrast and
    // saturation, 0 for hue.
    const bool known = inputIndex < g_vwAPI->GetStreamCount();
    const StreamRecord record = RecordOf(inputIndex);
    // A record from a layout or another client may hold any colour value.
    SetReportedSpinValue(m_brightness, known ? record.brightness : 50);
    SetReportedSpinValue(m_contrast, known ? record.contrast : 50);
    SetReportedSpinValue(m_saturation, known ? record.saturation : 50);
    SetReportedSpinValue(m_hue, known ? record.hue : 0);
}

// The create choice's selection is taken as the input number; with nothing selected the panel
// shows the zero record.
void AdvancedPanel::OpenForChosenInput()
{
    m_applyButton->SetDefault();
    ShowSettings(static_cast<unsigned>(m_createInput->GetSelection()), false);
}

void AdvancedPanel::Apply()
{
    // Without a shown panel the label may not name the input meant, so nothing is sent.
    if (!g_vwAPI || !m_panel->IsShown())
        return;
    const int input = ShownInput();
    g_vwAPI->SetCrop(input, NumberIn(m_cropLeft), NumberIn(m_cropTop), NumberIn(m_cropRight), NumberIn(m_cropBottom));
    // The NoApply setters and the colour, rotation and colour-decimation values take effect
    // together with ApplyStream below.
    g_vwAPI->SetDecimationNoApply(input, NumberIn(m_decimation));
    g_vwAPI->SetPrescaleNoApply(input, NumberIn(m_prescaleW), NumberIn(m_prescaleH));
    const int filter = m_filter->GetSelection();
    if (filter >= 0 && static_cast<std::size_t>(filter) < m_filterChoices.size())
        g_vwAPI->SetFiltering(input, m_filterChoices[filter].value);
    SendColors(input);
    g_vwAPI->SetRotation(input, m_rotation->GetSelection());
    g_vwAPI->SetColorDecimation(input, m_colorDecimation->GetValue());
    g_vwAPI->ApplyStream(input);
    g_vwAPI->SetAutoDetection(input, m_detect->GetSelection() == 1);
    wxSpinCtrl* const pll = m_calibration[CAL_PLL_RATE];
    wxSpinCtrl* const phase = m_calibration[CAL_PHASE];
    wxSpinCtrl* const x = m_calibration[CAL_OFFSET_X];
    wxSpinCtrl* const y = m_calibration[CAL_OFFSET_Y];
    // Only spins whose queries succeeded are sent.
    if (pll->IsEnabled())
        g_vwAPI->SetInputPLLRate(input, pll->GetValue());
    if (phase->IsEnabled())
        g_vwAPI->SetInputPhaseAdjust(input, phase->GetValue());
    if (x->IsEnabled() && y->IsEnabled())
        g_vwAPI->SetCaptureStartOffsets(input, x->GetValue(), y->GetValue());
    // Refilled so the spins show what the library now reports.
    FillCalibrationFields(static_cast<unsigned>(input));

    // Shows what the binding's record holds after the apply, which can differ from the numbers
    // typed.
    const ShownSettings shown = ShownSettingsOf(RecordOf(static_cast<unsigned>(input)));
    SetText(m_decimation, Number(shown.decimation));
    SetText(m_prescaleW, Number(shown.prescaleWidth));
    SetText(m_prescaleH, Number(shown.prescaleHeight));
    m_colorDecimation->SetValue(g_vwAPI->GetColorDecimation(input));
}

void AdvancedPanel::Reset()
{
    if (!g_vwAPI || !m_panel->IsShown())
        return;
    const int input = ShownInput();
    // Auto detection is turned on first, and ShowSettings without keepDetection then shows the
    // binding's state in the detection choice.
    g_vwAPI->SetAutoDetection(input, true);
    g_vwAPI->ResetStreamSettings(input);
    ShowSettings(static_cast<unsigned>(input), false);
}

void AdvancedPanel::Done(wxWindow* createForm)
{
    MakeDefaultButton(createForm, "ID_CREATE_ADD");
    // The shown input is chosen on the create panel before this panel hides.
    m_chooseCreateInput(ShownInput());
    m_panel->Hide();
    if (createForm)
        createForm->Show();
}

void AdvancedPanel::OnColorSpin()
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    // All four colours are sent and applied on any one spin's change.
    SendColors(input);
    g_vwAPI->ApplyStream(input);
    QueueInputEvent(m_mainWindow, tsEVT_COLOR_CHANGED, input);
}

void AdvancedPanel::OnCalibrationSpin(CalibrationSpin spin, int value)
{
    // The range check guards the table index below.
    if (!g_vwAPI || spin < 0 || spin >= CAL_SPINS)
        return;
    const int input = ShownInput();
    (g_vwAPI->*kCalibrationRows[spin].set)(input, value);
    QueueInputEvent(m_mainWindow, tsEVT_CALIBRATION_CHANGED, input);
}
