// The create-window panel of the main window, in its normal ("CreateFunc")
// and easy ("EasyFunc") form: the operator opens stream windows one at a time,
// names inputs, and closes every window at once.
#include <wx/anybutton.h>
#include <wx/bitmap.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "wall/UiTexts.h"
#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "panels/PanelControls.h"
#include "panels/SpinRange.h"
#include "platform/gui/WindowCalls.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"

bool g_dynamicPrescale = false;

StreamFrame* AddStreamWindow(std::uint32_t input, const wxPoint& position, const wxSize& size, std::int32_t frameRate,
                             const PrescaleSize& prescale, const RECT& region, const CameraRecord* camera)
{
    auto* frame =
        new StreamFrame(nullptr, wxID_ANY, wxString::Format("Input %u", input), position, size, input, frameRate,
                        prescale.width, prescale.height, region.left, region.top, region.right, region.bottom, true);
    g_frameList.Append(frame);
    frame->Show();
    g_vwAPI->AttachWindowEx(static_cast<int>(frame->m_input), frame->GetHWND(), region.left, region.top, region.right,
                            region.bottom, camera);
    return frame;
}

namespace {

// The input named by a choice's selected label; false without a selection.
bool SelectedInput(const char* choiceName, std::uint32_t& input)
{
    const wxChoice* choice = FindControl<wxChoice>(choiceName);
    if (!choice || choice->GetSelection() == wxNOT_FOUND)
        return false;
    return LeadingInputIndex(choice->GetStringSelection().utf8_string(), input);
}

int SelectedEntry(const char* choiceName)
{
    const wxChoice* choice = FindControl<wxChoice>(choiceName);
    return choice ? choice->GetSelection() : wxNOT_FOUND;
}

void SelectFirst(const char* choiceName)
{
    if (wxChoice* choice = FindControl<wxChoice>(choiceName))
        if (choice->GetCount() > 0)
            choice->SetSelection(0);
}

// A record of zeros for an input outside the stream table.
StreamRecord InputRecord(std::uint32_t input)
{
    return g_vwAPI->GetStreamRecord(input < g_vwAPI->GetStreamCount() ? static_cast<int>(input) : -1);
}

// Region spins for an input: left and right up to its width, top and bottom
// up to its height, all four at 0 (the whole input).
void ResetRegionSpins(std::uint32_t input)
{
    const StreamRecord record = InputRecord(input);
    for (const char* name : {"ID_CREATE_REGION_LEFT", "ID_CREATE_REGION_RIGHT"})
        if (wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name))
            SetSpinRange(spin, 0, record.width);
    for (const char* name : {"ID_CREATE_REGION_TOP", "ID_CREATE_REGION_BOTTOM"})
        if (wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name))
            SetSpinRange(spin, 0, record.height);
    for (const char* name :
         {"ID_CREATE_REGION_LEFT", "ID_CREATE_REGION_TOP", "ID_CREATE_REGION_RIGHT", "ID_CREATE_REGION_BOTTOM"})
        SetSpinValue(name, 0);
}

// Custom timings exist only for inputs that are neither video nor IP.
void EnableTimingsFor(std::uint32_t input)
{
    const std::uint32_t kind = InputRecord(input).kind;
    if (wxWindow* timings = FindControl<wxWindow>("ID_CREATE_TIMINGS"))
        timings->Enable(kind != STREAM_KIND_YUV && kind != STREAM_KIND_IP);
}

void ShowDescription(std::uint32_t input)
{
    wxTextCtrl* text = FindControl<wxTextCtrl>("ID_DESC");
    if (!text)
        return;
    text->Clear();
    const char* description =
        input < g_vwAPI->GetStreamCount() ? g_vwAPI->GetStreamDescription(static_cast<int>(input)) : nullptr;
    if (description)
        text->AppendText(wxString::FromUTF8(description));
}

void ShowError(wxWindow* parent, const char* message)
{
    wxMessageBox(StringLabel(message), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
}

void SetDynamicBitmaps(const char* image)
{
    wxBitmap bitmap;
    {
        wxLogNull quiet;  // a missing picture leaves the buttons as they are
        const wxString path = wxGetCwd() + "/" + image;
        if (wxFileExists(path))
            bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    if (!bitmap.IsOk())
        return;
    for (const char* name : {"ID_CREATE_DYNAMIC", "ID_CREATE_DYNAMICEASY"})
        if (wxAnyButton* button = FindControl<wxAnyButton>(name))
            button->SetBitmapLabel(bitmap);
}

}  // namespace

bool FitsDesktop(int left, int top, int width, int height, const DesktopRecord& desktop, wxWindow* parent)
{
    switch (CheckWindowPlacement(left, top, width, height, desktop.width, desktop.height)) {
    case WindowPlacement::TooSmall: ShowError(parent, "ID_STRING_WH_SMALL"); return false;
    case WindowPlacement::TooLarge: ShowError(parent, "ID_STRING_WH_LARGE"); return false;
    case WindowPlacement::Fits: break;
    }
    return true;
}

bool ReadStreamWindowForm(bool easyMode, const DesktopRecord& desktop, wxWindow* parent, StreamWindowForm* form)
{
    if (easyMode) {
        if (!SelectedInput("ID_CREATE_INPUTEASY", form->input))
            return false;
        const StreamRecord record = InputRecord(form->input);
        form->position = wxPoint(0, 0);
        form->size = wxSize(400, 300);
        form->frameRate = EasyFrameRate(SelectedEntry("ID_CREATE_PERFORMANCE"), record.sourceRate);
        form->prescale = EasyPrescale(SelectedEntry("ID_CREATE_QUALITY"), record.width, record.height);
        form->region = RECT{0, 0, 0, 0};
        return true;
    }
    if (!SelectedInput("ID_CREATE_INPUT", form->input))
        return false;
    const int width = SpinValue("ID_CREATE_WIDTH");
    const int height = SpinValue("ID_CREATE_HEIGHT");
    const int left = SpinValue("ID_CREATE_LEFT");
    const int top = SpinValue("ID_CREATE_TOP");
    if (!FitsDesktop(left, top, width, height, desktop, parent))
        return false;
    form->position = wxPoint(left, top);
    form->size = wxSize(width, height);
    form->frameRate = 0;
    form->prescale = PrescaleSize{0, 0};
    form->region = RECT{SpinValue("ID_CREATE_REGION_LEFT"), SpinValue("ID_CREATE_REGION_TOP"),
                        SpinValue("ID_CREATE_REGION_RIGHT"), SpinValue("ID_CREATE_REGION_BOTTOM")};
    return true;
}

void tsFrame::OnShowCreate(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    if (g_dialogPanel)
        g_dialogPanel->Hide();
    if (m_easyMode) {
        SelectFirst("ID_CREATE_PERFORMANCE");
        SelectFirst("ID_CREATE_QUALITY");
        SelectFirst("ID_CREATE_INPUTEASY");
        if (g_easyPanel)
            g_easyPanel->Show();
        MakeDefaultButton(g_easyPanel, "ID_CREATE_ADD");
        return;
    }
    ResetRegionSpins(0);
    SetSpinValue("ID_CREATE_WIDTH", 400);
    SetSpinValue("ID_CREATE_HEIGHT", 300);
    SetSpinValue("ID_CREATE_LEFT", 0);
    SetSpinValue("ID_CREATE_TOP", 0);
    SelectFirst("ID_CREATE_INPUT");
    EnableTimingsFor(0);
    SelectFirst("ID_CREATEALL_GPU");
    SelectFirst("ID_CREATEALL_BOARD");
    std::uint32_t input = 0;
    if (SelectedInput("ID_CREATE_INPUT", input))
        ShowDescription(input);
    else if (wxTextCtrl* text = FindControl<wxTextCtrl>("ID_DESC"))
        text->Clear();
    if (g_createPanel)
        g_createPanel->Show();
    MakeDefaultButton(g_createPanel, "ID_CREATE_ADD");
}

void tsFrame::OnCreateMode(wxCommandEvent&)
{
    if (m_easyMode) {
        if (g_easyPanel)
            g_easyPanel->Hide();
        SelectFirst("ID_CREATE_PERFORMANCE");
        SelectFirst("ID_CREATE_QUALITY");
        m_easyMode = false;
        RefreshInputList(false);
        SelectFirst("ID_CREATE_INPUT");
        if (g_createPanel)
            g_createPanel->Show();
        MakeDefaultButton(g_createPanel, "ID_CREATE_ADD");
    } else {
        if (g_createPanel)
            g_createPanel->Hide();
        m_easyMode = true;
        SelectFirst("ID_CREATE_PERFORMANCE");
        SelectFirst("ID_CREATE_QUALITY");
        RefreshInputList(false);
        SelectFirst("ID_CREATE_INPUTEASY");
        if (g_easyPanel)
            g_easyPanel->Show();
        MakeDefaultButton(g_easyPanel, "ID_CREATE_ADD");
    }
}

void tsFrame::OnCreateInputSelected(wxCommandEvent&)
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedInput("ID_CREATE_INPUT", input))
        return;
    ShowDescription(input);
    ResetRegionSpins(input);
    EnableTimingsFor(input);
}

void tsFrame::OnCreateAdd(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    StreamWindowForm form;
    if (ReadStreamWindowForm(m_easyMode, m_vwAPI.m_desktop, this, &form))
        AddStreamWindow(form.input, form.position, form.size, form.frameRate, form.prescale, form.region);
    RaiseShownWindow(this);
}

void tsFrame::OnSetDescription(wxCommandEvent&)
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedInput("ID_CREATE_INPUT", input) || input >= g_vwAPI->GetStreamCount())
        return;
    const wxTextCtrl* text = FindControl<wxTextCtrl>("ID_DESC");
    const std::string line = FirstLine(text ? text->GetValue().utf8_string() : std::string());
    // The binding keeps at most 99 bytes and never cuts a character in two.
    g_vwAPI->SetStreamDescription(static_cast<int>(input), line.c_str());
    RefreshStreamWindows(static_cast<int>(input));
}

void tsFrame::OnClearDescription(wxCommandEvent&)
{
    std::uint32_t input = 0;
    if (!g_vwAPI || !SelectedInput("ID_CREATE_INPUT", input) || input >= g_vwAPI->GetStreamCount())
        return;
    g_vwAPI->SetStreamDescription(static_cast<int>(input), "");
    if (wxTextCtrl* text = FindControl<wxTextCtrl>("ID_DESC"))
        text->Clear();
    RefreshStreamWindows(static_cast<int>(input));
}

void tsFrame::OnShowRate(wxCommandEvent&)
{
    g_showRates = !g_showRates;
    if (g_showRates)
        return;  // the rate timer fills the rates in
    for (StreamFrame* frame : g_frameList) {
        frame->m_shownRendered = 0;
        frame->m_shownCaptured = 0;
        frame->Refresh();
    }
}

void tsFrame::OnCreateDynamic(wxCommandEvent&)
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

void tsFrame::OnDeleteAllWindows(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    g_vwAPI->BeginCodeSection(0);
    while (!g_frameList.IsEmpty()) {
        StreamFrame* frame = g_frameList.GetFirst()->GetData();
        g_frameList.DeleteObject(frame);
        frame->Close(false);
    }
    while (!g_previewFrameList.IsEmpty()) {
        PreviewFrame* preview = g_previewFrameList.GetFirst()->GetData();
        g_previewFrameList.DeleteObject(preview);
        preview->Close(false);
    }
    g_vwAPI->CloseAllStreams();
    g_vwAPI->EndCodeSection(0);
}
