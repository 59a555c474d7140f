// The IP-camera panel's add button: a new stream window of the chosen input,
// placed as the create panel places it, with the camera the panel describes.
#include <wx/choice.h>
#include <wx/msgdlg.h>

#include <cstdint>

#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "panels/PanelControls.h"
#include "platform/gui/WindowCalls.h"
#include "wall/StreamFrame.h"
#include "wallapi/VwCodes.h"

namespace {

bool SelectedInput(const char* choiceName, std::uint32_t& input)
{
    const wxChoice* choice = FindControl<wxChoice>(choiceName);
    if (!choice || choice->GetSelection() == wxNOT_FOUND)
        return false;
    return LeadingInputIndex(choice->GetStringSelection().utf8_string(), input);
}

StreamRecord InputRecord(std::uint32_t input)
{
    return g_vwAPI->GetStreamRecord(input < g_vwAPI->GetStreamCount() ? static_cast<int>(input) : -1);
}

void ShowError(wxWindow* parent, const char* message)
{
    wxMessageBox(StringLabel(message), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

void tsFrame::OnCameraAdd(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    std::uint32_t input = 0;
    CameraRecord camera;
    if (m_easyMode) {
        if (SelectedInput("ID_CREATE_INPUTEASY", input)) {
            const StreamRecord record = InputRecord(input);
            const std::int32_t rate = EasyFrameRate(ChoiceSelection("ID_CREATE_PERFORMANCE"), record.sourceRate);
            const PrescaleSize prescale =
                EasyPrescale(ChoiceSelection("ID_CREATE_QUALITY"), record.width, record.height);
            FillCameraRecord(camera);
            StreamFrame* frame =
                AddStreamWindow(input, wxPoint(0, 0), wxSize(400, 300), rate, prescale, RECT{0, 0, 0, 0}, &camera);
            RefreshAfterCameraAdd(frame->m_input);
        }
    } else if (SelectedInput("ID_CREATE_INPUT", input)) {
        const int width = SpinValue("ID_CREATE_WIDTH");
        const int height = SpinValue("ID_CREATE_HEIGHT");
        const int left = SpinValue("ID_CREATE_LEFT");
        const int top = SpinValue("ID_CREATE_TOP");
        switch (CheckWindowPlacement(left, top, width, height, m_vwAPI.m_desktop.width, m_vwAPI.m_desktop.height)) {
        case WindowPlacement::TooSmall:
            ShowError(this, "ID_STRING_WH_SMALL");
            break;
        case WindowPlacement::TooLarge:
            ShowError(this, "ID_STRING_WH_LARGE");
            break;
        case WindowPlacement::Fits: {
            FillCameraRecord(camera);
            const RECT region{SpinValue("ID_CREATE_REGION_LEFT"), SpinValue("ID_CREATE_REGION_TOP"),
                              SpinValue("ID_CREATE_REGION_RIGHT"), SpinValue("ID_CREATE_REGION_BOTTOM")};
            StreamFrame* frame =
                AddStreamWindow(input, wxPoint(left, top), wxSize(width, height), 0, PrescaleSize{0, 0}, region, &camera);
            RefreshAfterCameraAdd(frame->m_input);
            break;
        }
        }
    }
    RaiseShownWindow(this);
}

void RefreshAfterCameraAdd(unsigned input)
{
    if (!g_vwAPI || !g_mainFrame)
        return;
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    const std::int32_t board = input < count ? g_vwAPI->GetStreamRecord(static_cast<int>(input)).board : 0;
    if (g_vwAPI->GetIPInputMode(board) == IP_MODE_DYNAMIC) {
        // In the dynamic mode a new camera can change the board's other inputs.
        for (std::uint32_t j = 0; j < count; ++j)
            if (g_vwAPI->GetStreamRecord(static_cast<int>(j)).board == board)
                g_vwAPI->GetStream(static_cast<int>(j));
    } else {
        g_vwAPI->GetStream(static_cast<int>(input));
    }
    EnableControl("ID_CAMERA_ADD", false);
    g_mainFrame->RefreshCameraInputs();
    g_mainFrame->RefreshInputList(false);
    EnableControl("ID_CAMERA_ADD", true);
}
