// The advanced stream-settings panel ("AdvancedFunc"): one input in detail,
// every picture setting the binding keeps for it, and the calibration of
// graphics inputs. The colour and calibration spins act at once; the other
// settings when the operator presses Apply. The input shown is the number in
// "ID_ADV_INPUT": every handler reads it back from there.
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <cstdint>
#include <string>

#include "wall/CustomEvents.h"
#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "panels/AdvancedPanelRules.h"
#include "panels/PanelControls.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/VwCodes.h"

namespace {

// The input whose number the panel shows (-1 and others outside the table change nothing).
int ShownInput() { return LeadingNumber(ControlText("ID_ADV_INPUT")); }

// The binding's record of an input; zeros outside the stream table.
StreamRecord RecordOf(unsigned input)
{
    return g_vwAPI->GetStreamRecord(input < g_vwAPI->GetStreamCount() ? static_cast<int>(input) : -1);
}

std::string Number(std::int64_t value) { return std::to_string(value); }

void QueueInputEvent(wxEventType type, int input)
{
    auto* event = new wxInputEvent(type);
    event->m_input = input;
    g_mainFrame->GetEventHandler()->QueueEvent(event);
}

void SendColors(int input)
{
    g_vwAPI->SetBrightness(input, SpinValue("ID_ADV_BRI"));
    g_vwAPI->SetContrast(input, SpinValue("ID_ADV_CON"));
    g_vwAPI->SetSaturation(input, SpinValue("ID_ADV_SAT"));
    g_vwAPI->SetHue(input, SpinValue("ID_ADV_HUE"));
}

}  // namespace

void tsFrame::InitFilterChoices()
{
    m_filterChoices = DeinterlaceFilters();
    wxChoice* choice = FindControl<wxChoice>("ID_ADV_FILTER");
    if (!choice)
        return;
    choice->Clear();
    for (const FilterChoice& filter : m_filterChoices)
        choice->Append(wxString::FromUTF8(filter.name));
}

void tsFrame::ShowAdvancedSettings(unsigned inputIndex, bool keepDetection)
{
    if (!g_vwAPI)
        return;
    const int index = static_cast<int>(inputIndex);
    const StreamRecord record = RecordOf(inputIndex);
    const ShownSettings shown = ShownSettingsOf(record);

    EnableControl("ID_APPLY_ADV", true);
    EnableControl("ID_RESET_ADV", true);
    HidePanels({g_dialogPanel, g_createPanel, g_savePanel, g_restorePanel, g_deletePanel, g_helpPanel, g_licensePanel,
                g_aboutPanel, g_easyPanel, g_customPanel, g_cameraPanel});

    SetControlText("ID_ADV_INPUT", Number(index));
    SetControlText("ID_ADV_BOARD", Number(record.board));
    SetControlText("ID_ADV_WIDTH", Number(record.width));
    SetControlText("ID_ADV_HEIGHT", Number(record.height));
    SetControlText("ID_ADV_REFRESH", Number(record.sourceRate));
    SetControlText("ID_ADV_SIZE", FrameSizeText(record));

    SetControlText("ID_ADV_DEC", Number(shown.decimation));
    EnableControl("ID_ADV_DEC", true);
    SetCheckBox("ID_ADV_COLORDEC", g_vwAPI->GetColorDecimation(index));
    EnableControl("ID_ADV_COLORDEC", true);
    SetControlText("ID_ADV_PREW", Number(shown.prescaleWidth));
    SetControlText("ID_ADV_PREH", Number(shown.prescaleHeight));

    SelectEntry("ID_ADV_FILTER", 0);
    const std::int32_t filtering = g_vwAPI->GetFiltering(index);
    for (std::size_t i = 0; i < m_filterChoices.size(); ++i)
        if (m_filterChoices[i].value == filtering) {
            SelectEntry("ID_ADV_FILTER", static_cast<int>(i));
            break;
        }

    FillColorFields(inputIndex);
    SetControlText("ID_ADV_CLEFT", Number(shown.crop.left));
    SetControlText("ID_ADV_CTOP", Number(shown.crop.top));
    SetControlText("ID_ADV_CRIGHT", Number(shown.crop.right));
    SetControlText("ID_ADV_CBOTTOM", Number(shown.crop.bottom));

    SetControlText("ID_ADV_SERIAL", BoardSerialText(g_vwAPI->m_boards, g_vwAPI->m_boardCount, record.board));
    const FpgaTexts fpgas = BoardFpgaTexts(g_vwAPI->m_fpgas, g_vwAPI->m_fpgaCount, record.board);
    SetControlText("ID_ADV_FPGA1", fpgas.model1);
    SetControlText("ID_ADV_FPGA2", fpgas.model2);
    SetControlText("ID_ADV_VER1", fpgas.version1);
    SetControlText("ID_ADV_VER2", fpgas.version2);

    FillCalibrationFields(inputIndex);
    SelectEntry("ID_ADV_ROTATION", 0);
    SelectEntry("ID_ADV_ROTATION", g_vwAPI->GetRotation(index));
    if (!keepDetection) {
        SelectEntry("ID_ADV_DETECT", 0);
        if (g_vwAPI->GetAutoDetection(index))
            SelectEntry("ID_ADV_DETECT", 1);
    }

    EnableControl("ID_ADV_FILTER", (record.flags & STREAM_INTERLACED) != 0);
    if (record.kind == STREAM_KIND_YUV || record.kind == STREAM_KIND_IP)
        for (const char* name : {"ID_ADV_CALWIDTH", "ID_ADV_CALPHASE", "ID_ADV_CALH", "ID_ADV_CALV"})
            EnableControl(name, false);
    if (record.kind == STREAM_KIND_IP) {
        // Only a Mavix camera's decoder deinterlaces; decimation is the decoder's own.
        CameraRecord camera = g_vwAPI->GetCameraRecord(index);
        const CameraRecordWipe wipe(camera);
        EnableControl("ID_ADV_FILTER", camera.type == 12);
        EnableControl("ID_ADV_DEC", false);
        EnableControl("ID_ADV_COLORDEC", false);
    }
    if (g_advancedPanel)
        g_advancedPanel->Show();
}

void tsFrame::FillCalibrationFields(unsigned inputIndex)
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
    SetReportedSpinValue("ID_ADV_CALWIDTH", pll);
    SetReportedSpinValue("ID_ADV_CALPHASE", phase);
    SetReportedSpinValue("ID_ADV_CALH", x);
    SetReportedSpinValue("ID_ADV_CALV", y);
    EnableControl("ID_ADV_CALWIDTH", hasPll);
    EnableControl("ID_ADV_CALPHASE", hasPhase);
    EnableControl("ID_ADV_CALH", hasOffsets);
    EnableControl("ID_ADV_CALV", hasOffsets);
}

void tsFrame::FillColorFields(unsigned inputIndex)
{
    if (!g_vwAPI)
        return;
    const bool known = inputIndex < g_vwAPI->GetStreamCount();
    const StreamRecord record = RecordOf(inputIndex);
    // A record from a layout or another client may hold any colour value.
    SetReportedSpinValue("ID_ADV_BRI", known ? record.brightness : 50);
    SetReportedSpinValue("ID_ADV_CON", known ? record.contrast : 50);
    SetReportedSpinValue("ID_ADV_SAT", known ? record.saturation : 50);
    SetReportedSpinValue("ID_ADV_HUE", known ? record.hue : 0);
}

void tsFrame::OnCreateAdvanced(wxCommandEvent&)
{
    MakeDefaultButton(g_advancedPanel, "ID_APPLY_ADV");
    ShowAdvancedSettings(static_cast<unsigned>(ChoiceSelection("ID_CREATE_INPUT")), false);
}

void tsFrame::OnApplyAdvanced(wxCommandEvent&)
{
    if (!g_vwAPI || !g_advancedPanel || !g_advancedPanel->IsShown())
        return;
    const int input = ShownInput();
    g_vwAPI->SetCrop(input, LeadingNumber(ControlText("ID_ADV_CLEFT")), LeadingNumber(ControlText("ID_ADV_CTOP")),
                     LeadingNumber(ControlText("ID_ADV_CRIGHT")), LeadingNumber(ControlText("ID_ADV_CBOTTOM")));
    g_vwAPI->SetDecimationNoApply(input, LeadingNumber(ControlText("ID_ADV_DEC")));
    g_vwAPI->SetPrescaleNoApply(input, LeadingNumber(ControlText("ID_ADV_PREW")),
                                LeadingNumber(ControlText("ID_ADV_PREH")));
    const int filter = ChoiceSelection("ID_ADV_FILTER");
    if (filter >= 0 && static_cast<std::size_t>(filter) < m_filterChoices.size())
        g_vwAPI->SetFiltering(input, m_filterChoices[filter].value);
    SendColors(input);
    g_vwAPI->SetRotation(input, ChoiceSelection("ID_ADV_ROTATION"));
    g_vwAPI->SetColorDecimation(input, CheckBoxValue("ID_ADV_COLORDEC"));
    g_vwAPI->ApplyStream(input);
    g_vwAPI->SetAutoDetection(input, ChoiceSelection("ID_ADV_DETECT") == 1);
    if (IsControlEnabled("ID_ADV_CALWIDTH"))
        g_vwAPI->SetInputPLLRate(input, SpinValue("ID_ADV_CALWIDTH"));
    if (IsControlEnabled("ID_ADV_CALPHASE"))
        g_vwAPI->SetInputPhaseAdjust(input, SpinValue("ID_ADV_CALPHASE"));
    if (IsControlEnabled("ID_ADV_CALH") && IsControlEnabled("ID_ADV_CALV"))
        g_vwAPI->SetCaptureStartOffsets(input, SpinValue("ID_ADV_CALH"), SpinValue("ID_ADV_CALV"));
    FillCalibrationFields(static_cast<unsigned>(input));

    const ShownSettings shown = ShownSettingsOf(RecordOf(static_cast<unsigned>(input)));
    SetControlText("ID_ADV_DEC", Number(shown.decimation));
    SetControlText("ID_ADV_PREW", Number(shown.prescaleWidth));
    SetControlText("ID_ADV_PREH", Number(shown.prescaleHeight));
    SetCheckBox("ID_ADV_COLORDEC", g_vwAPI->GetColorDecimation(input));
}

void tsFrame::OnResetAdvanced(wxCommandEvent&)
{
    if (!g_vwAPI || !g_advancedPanel || !g_advancedPanel->IsShown())
        return;
    const int input = ShownInput();
    g_vwAPI->SetAutoDetection(input, true);
    g_vwAPI->ResetStreamSettings(input);
    ShowAdvancedSettings(static_cast<unsigned>(input), false);
}

void tsFrame::OnDoneAdvanced(wxCommandEvent&)
{
    wxWindow* next = EasyMode() ? g_easyPanel : g_createPanel;
    MakeDefaultButton(next, "ID_CREATE_ADD");
    SelectEntry("ID_CREATE_INPUT", ShownInput());
    if (g_advancedPanel)
        g_advancedPanel->Hide();
    if (next)
        next->Show();
}

void tsFrame::OnColorSpin(wxSpinEvent&)
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    SendColors(input);
    g_vwAPI->ApplyStream(input);
    QueueInputEvent(tsEVT_COLOR_CHANGED, input);
}

void tsFrame::OnCalWidthSpin(wxSpinEvent& event)
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    g_vwAPI->SetInputPLLRate(input, event.GetPosition());
    QueueInputEvent(tsEVT_CALIBRATION_CHANGED, input);
}

void tsFrame::OnCalPhaseSpin(wxSpinEvent& event)
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    g_vwAPI->SetInputPhaseAdjust(input, event.GetPosition());
    QueueInputEvent(tsEVT_CALIBRATION_CHANGED, input);
}

void tsFrame::OnCalHSpin(wxSpinEvent& event)
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    g_vwAPI->SetCaptureOffsetX(input, event.GetPosition());
    QueueInputEvent(tsEVT_CALIBRATION_CHANGED, input);
}

void tsFrame::OnCalVSpin(wxSpinEvent& event)
{
    if (!g_vwAPI)
        return;
    const int input = ShownInput();
    g_vwAPI->SetCaptureOffsetY(input, event.GetPosition());
    QueueInputEvent(tsEVT_CALIBRATION_CHANGED, input);
}

void tsFrame::OnCalibrationChanged(wxInputEvent& event)
{
    if (g_vwAPI)
        FillCalibrationFields(static_cast<unsigned>(event.m_input));
}

void tsFrame::OnColorChanged(wxInputEvent& event)
{
    if (g_vwAPI)
        FillColorFields(static_cast<unsigned>(event.m_input));
}
