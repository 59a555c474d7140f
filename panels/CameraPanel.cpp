// The IP-camera panel ("CameraFunc"): the camera of an IP decoder input by its
// manufacturer, address, protocol and format, the switch between the address
// and the RTSP layout, the record shown and the record built, and the inputs
// of the input's board. The password stays in its masked field and the record.
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "panels/CameraPanelRules.h"
#include "panels/PanelControls.h"
#include "wall/WallState.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/FixedText.h"
#include "wallapi/VwCodes.h"

namespace {

// The eight controls of the port, channel, user-name and password rows.
const char* const kLoginRows[] = {"ID_TEXT_CHANNEL",  "ID_CAMERA_CHANNEL", "ID_TEXT_PORT",     "ID_CAMERA_PORT",
                                  "ID_TEXT_USERNAME", "ID_USERNAME",       "ID_TEXT_PASSWORD", "ID_PASSWORD"};

std::int32_t SelectedCameraType()
{
    const wxChoice* choice = FindControl<wxChoice>("ID_CAMERA_MANUFACTURER");
    if (!choice || choice->GetSelection() == wxNOT_FOUND || !g_mainFrame)
        return 0;
    return g_mainFrame->GetCameraType(choice->GetStringSelection().utf8_string());
}

std::string MainWindowManufacturerName(int type)
{
    return g_mainFrame ? g_mainFrame->GetManufacturerName(type) : std::string("N/A");
}

// The input choice of the create panel in use.
const char* CurrentInputChoice()
{
    return g_mainFrame && g_mainFrame->EasyMode() ? "ID_CREATE_INPUTEASY" : "ID_CREATE_INPUT";
}

void Repaint(wxWindow* panel)
{
    if (!panel)
        return;
    panel->Refresh(true);
    panel->Update();
}

}  // namespace

void tsFrame::InitCameraManufacturers()
{
    ClearChoice("ID_CAMERA_MANUFACTURER");
    for (const CameraManufacturer& m : CameraManufacturers())
        m_cameraManufacturers[m.name] = m.type;
    ClearChoice("ID_CAMERA_MANUFACTURER");
    for (const auto& entry : m_cameraManufacturers)
        AppendEntry("ID_CAMERA_MANUFACTURER", entry.first);
    SelectEntry("ID_CAMERA_MANUFACTURER", 0);
    g_manufacturerName = MainWindowManufacturerName;
}

std::int32_t tsFrame::GetCameraType(const std::string& name) const
{
    const auto found = m_cameraManufacturers.find(name);
    return found != m_cameraManufacturers.end() ? found->second : 0;
}

std::string tsFrame::GetManufacturerName(std::int32_t type) const
{
    for (const auto& entry : m_cameraManufacturers)
        if (entry.second == type)
            return entry.first;
    return "N/A";
}

void tsFrame::UpdateCameraChoices()
{
    EnableControl("ID_CAMERA_FORMAT", false);
    EnableControl("ID_CAMERA_PROTOCOL", false);
    const std::int32_t type = SelectedCameraType();
    // The address field's own size, before the RTSP layout first widens it.
    if (m_cameraAddressWidth == 0 && m_cameraAddressHeight == 0)
        if (const wxWindow* address = FindControl<wxWindow>("ID_CAMERA_IP")) {
            m_cameraAddressWidth = address->GetSize().GetWidth();
            m_cameraAddressHeight = address->GetSize().GetHeight();
        }
    SetCameraAddressMode(type == CAMERA_RTSP);

    const bool login = CameraUsesLogin(type);
    for (const char* name : {"ID_USERNAME", "ID_PASSWORD", "ID_TEXT_USERNAME", "ID_TEXT_PASSWORD"})
        EnableControl(name, login);
    SetControlText("ID_USERNAME", "");
    SetControlText("ID_PASSWORD", "");

    const CameraChoices choices = CameraChoicesFor(type);
    if (!choices.protocols.empty()) {
        ClearChoice("ID_CAMERA_PROTOCOL");
        for (const CameraProtocolEntry& entry : choices.protocols)
            AppendEntry("ID_CAMERA_PROTOCOL", entry.name);
        SelectEntry("ID_CAMERA_PROTOCOL", choices.preselected);
        EnableControl("ID_CAMERA_PROTOCOL", true);
    }
    if (!choices.formats.empty()) {
        ClearChoice("ID_CAMERA_FORMAT");
        for (const CameraFormatEntry& entry : choices.formats)
            AppendEntry("ID_CAMERA_FORMAT", entry.name);
        SelectEntry("ID_CAMERA_FORMAT", 0);
        EnableControl("ID_CAMERA_FORMAT", true);
    }
    EnableControl("ID_CAMERA_CHANNEL", CameraUsesChannel(type));
}

void tsFrame::SetCameraAddressMode(bool rtsp)
{
    wxWindow* address = FindControl<wxWindow>("ID_CAMERA_IP");
    if (rtsp) {
        for (const char* name : kLoginRows)
            ShowControl(name, false);
        const wxWindow* port = FindControl<wxWindow>("ID_CAMERA_PORT");
        if (address && port)
            address->SetSize(port->GetPosition().x + port->GetSize().GetWidth() - address->GetPosition().x,
                             address->GetSize().GetHeight());
        SetControlText("ID_TEXT_IPADDRESS", "RTSP Cmd: ");
    } else {
        if (address && m_cameraAddressWidth != 0 && m_cameraAddressHeight != 0)
            address->SetSize(m_cameraAddressWidth, m_cameraAddressHeight);
        for (const char* name : kLoginRows)
            ShowControl(name, true);
        SetControlText("ID_TEXT_IPADDRESS", "IP Address:");
    }
    Repaint(g_cameraPanel);
}

void tsFrame::FillCameraFields(const CameraRecord& record)
{
    SetControlText("ID_CAMERA_IP", CameraAddressText(record));
    const std::string name = GetManufacturerName(record.type);
    if (wxChoice* manufacturer = FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")) {
        const int position = manufacturer->FindString(wxString::FromUTF8(name), true);
        if (name != "N/A" && position != wxNOT_FOUND)
            manufacturer->SetSelection(position);
    }
    UpdateCameraChoices();
    // The choices follow the manufacturer now selected, which a type without a name left as it was.
    const std::int32_t type = SelectedCameraType();
    if (type == CAMERA_AXIS)
        SelectEntry("ID_CAMERA_PROTOCOL", AxisProtocolPosition(record.protocol));
    SelectEntry("ID_CAMERA_FORMAT", CameraFormatPosition(type, record.format));
    if (record.port != 0)
        SetControlText("ID_CAMERA_PORT", std::to_string(record.port));
    SetControlText("ID_CAMERA_CHANNEL", std::to_string(record.channel));
    SetControlText("ID_CAMERA_RES", std::to_string(record.width) + " x " + std::to_string(record.height));
    SetControlText("ID_USERNAME", FixedFieldText(record.user, sizeof record.user));
    SetControlText("ID_PASSWORD", FixedFieldText(record.password, sizeof record.password));
}

void FillCameraRecord(CameraRecord& out)
{
    // The password's text goes straight into its member, and is wiped there
    // once the record holds it: no copy of it outlives the record.
    CameraPanelValues values{SelectedCameraType(),
                             ControlText("ID_CAMERA_IP"),
                             ControlText("ID_CAMERA_PORT"),
                             ControlText("ID_CAMERA_CHANNEL"),
                             ControlText("ID_USERNAME"),
                             ControlText("ID_PASSWORD"),
                             ChoiceSelection("ID_CAMERA_PROTOCOL"),
                             ChoiceSelection("ID_CAMERA_FORMAT")};
    BuildCameraRecord(values, out);
    WipeText(values.password);
}

void tsFrame::RefreshCameraInputs()
{
    if (!g_vwAPI || !g_cameraPanel || !g_cameraPanel->IsShown())
        return;
    const int c = ChoiceSelection(CurrentInputChoice());
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    if (c < 0 || static_cast<std::uint32_t>(c) >= count)
        return;
    const StreamRecord chosen = g_vwAPI->GetStreamRecord(c);
    if (chosen.kind != STREAM_KIND_IP)
        return;
    const int previous = ChoiceSelection("ID_CAMERA_INPUT");
    ClearChoice("ID_CAMERA_INPUT");
    for (std::uint32_t j = 0; j < count; ++j) {
        const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(j));
        if (record.board != chosen.board)
            continue;
        std::string entry = std::to_string(j);
        if (!g_vwAPI->IsStreamReady(static_cast<int>(j)))
            entry += " - inactive";
        else if (!(record.status & STATUS_CAMERA_CONNECTED))
            entry += " - camera inact...";
        AppendEntry("ID_CAMERA_INPUT", entry);
        if (record.id == chosen.id)
            SetControlText("ID_CAMERA_RES", (record.status & STATUS_CAMERA_CONNECTED)
                                                ? std::to_string(record.width) + " x " + std::to_string(record.height)
                                                : std::string("N/A"));
    }
    SelectEntry("ID_CAMERA_INPUT", previous);
}

void tsFrame::OnCameraManufacturer(wxCommandEvent&)
{
    // The protocol and format lists always belong to the manufacturer shown.
    UpdateCameraChoices();
}

void tsFrame::OnDoneCamera(wxCommandEvent&)
{
    wxWindow* next = EasyMode() ? g_easyPanel : g_createPanel;
    MakeDefaultButton(next, "ID_CREATE_ADD");
    if (g_cameraPanel)
        g_cameraPanel->Hide();
    if (next)
        next->Show();
}
