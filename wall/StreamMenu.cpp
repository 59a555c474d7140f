#include "StreamMenu.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "DecoderInfo.h"
#include "StreamCapture.h"
#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "wall/UiTexts.h"
#include "app/tsFrame.h"
#include "panels/PanelControls.h"
#include "platform/Shell.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/VwApiLoader.h"
#include "wallapi/VwCodes.h"

// clang-format off
wxBEGIN_EVENT_TABLE(StreamMenu, wxMenu)
    EVT_MENU(STREAMMENU_ADVANCED, StreamMenu::OnAdvancedOptions)
    EVT_MENU(STREAMMENU_CAPTURE, StreamMenu::OnCaptureImage)
    EVT_MENU(STREAMMENU_IP_DECODER, StreamMenu::OnIPDecoderConfiguration)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

int IndexOf(const StreamFrame& frame) { return static_cast<int>(frame.m_input); }

// Selects the input in both create forms' choices and shows its description.
void SelectInput(int input)
{
    SelectEntry("ID_CREATE_INPUT", input);
    SelectEntry("ID_CREATE_INPUTEASY", input);
    wxTextCtrl* text = FindControl<wxTextCtrl>("ID_DESC");
    if (!text)
        return;
    text->Clear();
    if (const char* description = g_vwAPI->GetStreamDescription(input))
        text->AppendText(wxString::FromUTF8(description));
}

}  // namespace

StreamMenu::StreamMenu(StreamFrame* owner) : wxMenu(), m_owner(owner) {}

StreamFrame* StreamMenu::Owner() const
{
    StreamFrame* owner = m_owner.get();
    if (!owner || (wxTheApp && wxTheApp->IsScheduledForDestruction(owner)))
        return nullptr;
    return owner;
}

void StreamMenu::AppendItems()
{
    Append(STREAMMENU_ADVANCED, "Advanced Options", "");
    Append(STREAMMENU_CAPTURE, "Capture image to file", "");
    const StreamFrame* owner = Owner();
    if (!owner || !g_vwAPI)
        return;
    const int input = IndexOf(*owner);
    if (g_vwAPI->GetStreamRecord(input).kind == STREAM_KIND_IP && g_vwAPI->IsStreamReady(input))
        Append(STREAMMENU_IP_DECODER, "IP Decoder Configuration", "");
}

void StreamMenu::OnAdvancedOptions(wxCommandEvent&)
{
    if (StreamFrame* owner = Owner())
        owner->ShowAdvancedSettings();
}

void StreamFrame::ShowAdvancedSettings()
{
    if (!g_vwAPI || !g_mainFrame)
        return;
    MakeDefaultButton(g_advancedPanel, "ID_APPLY_ADV");
    SelectInput(static_cast<int>(m_input));
    g_mainFrame->ShowAdvancedSettings(m_input, false);
}

void StreamMenu::OnCaptureImage(wxCommandEvent&)
{
    const StreamFrame* owner = Owner();
    if (!owner || !g_vwAPI || !g_mainFrame)
        return;
    const unsigned input = owner->m_input;
    wxFileName path = g_mainFrame->GetImagesDir();
    {
        wxLogNull quiet;  // a folder that cannot be made is no message, as a failed save is none
        if (!path.DirExists() && !path.Mkdir(0777, wxPATH_MKDIR_FULL))
            return;
    }
    path.SetName(wxString::Format("Stream%d", static_cast<int>(input)));
    path.SetExt("bmp");
    const std::string file = path.GetFullPath().utf8_string();
    // Only a file just written is handed to the shell.
    if (CapturePreviewToFile(*g_vwAPI, static_cast<int>(input), file))
        ShellExecuteOpen(file);
}

void StreamMenu::OnIPDecoderConfiguration(wxCommandEvent&)
{
    const StreamFrame* owner = Owner();
    if (!owner || !g_vwAPI || !g_mainFrame)
        return;
    const int n = IndexOf(*owner);
    MakeDefaultButton(g_cameraPanel, "ID_CAMERA_ENABLE");
    SelectInput(n);
    const StreamRecord record = g_vwAPI->GetStreamRecord(n);
    if (record.kind != STREAM_KIND_IP)
        return;

    // The whole record's room, zero-filled: the library may write all of it,
    // and a serial without its terminator still ends within the buffer.
    SmdInfoRecord info;
    std::memset(&info, 0, sizeof info);
    const bool answered = g_vwFunctions.GetSMD && g_vwFunctions.GetSMD(record.id, &info) != 0;
    if (!answered || !g_vwAPI->IsStreamReady(n)) {
        // The window may close while the box is open; nothing of it is used afterwards.
        wxMessageBox(StringLabel("ID_STRING_SMD_ERROR"), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_INFORMATION,
                     g_mainFrame);
        return;
    }

    HidePanels({g_dialogPanel, g_createPanel, g_savePanel, g_restorePanel, g_deletePanel, g_helpPanel, g_licensePanel,
                g_aboutPanel, g_easyPanel, g_advancedPanel, g_customPanel});
    SetControlText("ID_CAMERA_PORT", "");
    SetControlText("ID_CAMERA_IP", "");
    SetControlText("ID_CAMERA_CHANNEL", "");
    SelectEntry("ID_CAMERA_PROTOCOL", 0);

    const DecoderTexts texts = DecoderInfoTexts(info);
    SetControlText("ID_CAMERA_SMDIP", texts.address);
    SetControlText("ID_CAMERA_SMDVER", texts.version);
    SetControlText("ID_CAMERA_SMDSN", texts.serial);

    const std::int32_t board = record.board;
    SelectEntry("ID_CAMERA_MODE", g_vwAPI->GetIPInputMode(board));
    ClearChoice("ID_CAMERA_INPUT");
    int entries = 0;
    for (std::uint32_t i = 0; i < g_vwAPI->GetStreamCount(); ++i) {
        const StreamRecord other = g_vwAPI->GetStreamRecord(static_cast<int>(i));
        if (other.board != board)
            continue;
        AppendEntry("ID_CAMERA_INPUT", DecoderInputEntry(i, g_vwAPI->IsStreamReady(static_cast<int>(i)),
                                                         (other.status & STATUS_CAMERA_CONNECTED) != 0));
        if (other.id == record.id)
            SelectEntry("ID_CAMERA_INPUT", entries);
        ++entries;
    }
    SetControlText("ID_CURRENT", std::to_string(board));

    if (record.status & STATUS_CAMERA_CONNECTED) {
        CameraRecord camera = g_vwAPI->GetCameraRecord(n);
        const CameraRecordWipe wipe(camera);  // the password field has its own copy now
        g_mainFrame->FillCameraFields(camera);
    } else {
        SetControlText("ID_CAMERA_RES", "N/A");
        SetControlText("ID_CAMERA_PORT", "");
        SetControlText("ID_CAMERA_IP", "");
        g_mainFrame->UpdateCameraChoices();
    }
    if (g_cameraPanel)
        g_cameraPanel->Show();
}

void PopupStreamMenu(StreamFrame& frame, const wxPoint& position)
{
    StreamMenu menu(&frame);
    menu.AppendItems();
    frame.PopupMenu(&menu, position);
}
