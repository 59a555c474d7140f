// The main window's handlers of the advanced stream-settings panel: each hands
// its work to the panel (panels/AdvancedPanel), which exists from start-up on.
#include <wx/spinctrl.h>

#include "app/tsFrame.h"
#include "panels/AdvancedPanel.h"
#include "wall/CustomEvents.h"

namespace {

// The four calibration spins share one handler; each passes its row.
void ForwardCalibration(AdvancedPanel& panel, AdvancedPanel::CalibrationSpin spin, const wxSpinEvent& event)
{
    // The spin's new position travels with the row it changes, so the four calibration handlers
    // differ only in the row they name.
    panel.OnCalibrationSpin(spin, event.GetPosition());
}

}  // namespace

void tsFrame::InitFilterChoices() { m_advancedPanel->InitFilterChoices(); }

void tsFrame::ShowAdvancedSettings(unsigned inputIndex, bool keepDetection)
{
    m_advancedPanel->ShowSettings(inputIndex, keepDetection);
}

void tsFrame::FillCalibrationFields(unsigned inputIndex) { m_advancedPanel->FillCalibrationFields(inputIndex); }

void tsFrame::FillColorFields(unsigned inputIndex) { m_advancedPanel->FillColorFields(inputIndex); }

void tsFrame::OnCreateAdvanced(wxCommandEvent&) { m_advancedPanel->OpenForChosenInput(); }

void tsFrame::OnApplyAdvanced(wxCommandEvent&) { m_advancedPanel->Apply(); }

void tsFrame::OnResetAdvanced(wxCommandEvent&) { m_advancedPanel->Reset(); }

// Done hands back to the easy form or the full create panel, whichever EasyMode reports as in use,
// so the operator returns to the create form being used.
void tsFrame::OnDoneAdvanced(wxCommandEvent&) { m_advancedPanel->Done(EasyMode() ? g_easyPanel : g_createPanel); }

void tsFrame::OnColorSpin(wxSpinEvent&) { m_advancedPanel->OnColorSpin(); }

void tsFrame::OnCalWidthSpin(wxSpinEvent& event)
{
    // The width spin drives the CAL_PLL_RATE row; the phase, H and V spins below drive CAL_PHASE,
    // CAL_OFFSET_X and CAL_OFFSET_Y.
    ForwardCalibration(*m_advancedPanel, AdvancedPanel::CAL_PLL_RATE, event);
}
void tsFrame::OnCalPhaseSpin(wxSpinEvent& event)
{
    ForwardCalibration(*m_advancedPanel, AdvancedPanel::CAL_PHASE, event);
}
void tsFrame::OnCalHSpin(wxSpinEvent& event)
{
    ForwardCalibration(*m_advancedPanel, AdvancedPanel::CAL_OFFSET_X, event);
}
void tsFrame::OnCalVSpin(wxSpinEvent& event)
{
    ForwardCalibration(*m_advancedPanel, AdvancedPanel::CAL_OFFSET_Y, event);
}

// The event names in m_input the input whose calibration changed, and the fields are refilled for
// that input; OnColorChanged does the same for the colour fields.
void tsFrame::OnCalibrationChanged(wxInputEvent& event) { FillCalibrationFields(static_cast<unsigned>(event.m_input)); }

void tsFrame::OnColorChanged(wxInputEvent& event) { FillColorFields(static_cast<unsigned>(event.m_input)); }
