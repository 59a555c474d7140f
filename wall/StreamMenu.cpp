#include "StreamMenu.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstring>
#include <string>

#include "DecoderInfo.h"
#include "StreamCapture.h"
#include "platform/Shell.h"
#include "wall/PanelPages.h"
#include "wall/StreamMenuActions.h"
#include "wall/UiTexts.h"
#include "wallapi/VwApiLoader.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

// clang-format off
wxBEGIN_EVENT_TABLE(StreamMenu, wxMenu)
    EVT_MENU(STREAMMENU_ADVANCED, StreamMenu::OnAdvancedOptions)
    EVT_MENU(STREAMMENU_CAPTURE, StreamMenu::OnCaptureImage)
    EVT_MENU(STREAMMENU_IP_DECODER, StreamMenu::OnIPDecoderConfiguration)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

int IndexOf(const StreamFrame& frame) { return static_cast<int>(frame.m_input); }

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
    StreamMenuActions* actions = GetStreamMenuActions();
    if (!g_vwAPI || !actions)
        return;
    MakeDefaultButton(actions->AdvancedPage(), "ID_APPLY_ADV");
    actions->SelectInput(static_cast<int>(m_input));
    actions->ShowAdvancedSettings(m_input);
}

void StreamMenu::OnCaptureImage(wxCommandEvent&)
{
    const StreamFrame* owner = Owner();
    StreamMenuActions* actions = GetStreamMenuActions();
    if (!owner || !g_vwAPI || !actions)
        return;
    const unsigned input = owner->m_input;
    wxFileName path = actions->ImagesDir();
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
    StreamMenuActions* actions = GetStreamMenuActions();
    if (!owner || !g_vwAPI || !actions)
        return;
    const int n = IndexOf(*owner);
    MakeDefaultButton(actions->CameraPage(), "ID_CAMERA_ENABLE");
    actions->SelectInput(n);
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
                     actions->MainWindow());
        return;
    }
    actions->ShowDecoderConfiguration(n, record, DecoderInfoTexts(info));
}

void PopupStreamMenu(StreamFrame& frame, const wxPoint& position)
{
    StreamMenu menu(&frame);
    menu.AppendItems();
    frame.PopupMenu(&menu, position);
}
