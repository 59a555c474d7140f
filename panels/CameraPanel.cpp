/*
 * Drives the IP-camera panel's controls, found by resource name in the constructor. A manufacturer
 * choice, filled from CameraManufacturers into a name-to-type map, decides through
 * UpdateCameraChoices which protocol, format, login and channel controls are live and whether the
 * RTSP layout is used. ShowDecoder fills the panel from the wall API for one input and calls
 * FillCameraFields, which must reselect the manufacturer before UpdateCameraChoices and set the
 * login texts after it. FillCameraRecord goes the other way, collecting control texts into a
 * CameraPanelValues for BuildCameraRecord. RefreshCameraInputs relists the chosen input's board on
 * demand.
 */
#include "panels/CameraPanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <utility>

#include "panels/CameraPanelRules.h"
#include "panels/ChoicePosition.h"
#include "wall/PanelControl.h"
#include "wall/PanelPages.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/FixedText.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

// Texts are set literally: a field without its text event, a label without mnemonics.
void SetText(wxTextCtrl* field, const std::string& text) { field->ChangeValue(wxString::FromUTF8(text)); }
void SetText(wxStaticText* label, const std::string& text) { label->SetLabelText(wxString::FromUTF8(text)); }
// Returns the field's text as UTF-8, the encoding the rules functions take.
std::string TextOf(const wxTextCtrl* field) { return field->GetValue().utf8_string(); }

}  // namespace

// m_loginRows is declared after m_port, m_channel, m_userLabel, m_user, m_passwordLabel and
// m_password, so those members are already set when the array copies them; moving its declaration
// earlier would fill it with unset pointers.
CameraPanel::CameraPanel(wxPanel* panel, MainWindowCalls calls)
    : m_panel(panel),
      m_calls(std::move(calls)),
      m_board(PanelControl<wxStaticText>(panel, "ID_CURRENT")),
      m_ipMode(PanelControl<wxChoice>(panel, "ID_CAMERA_MODE")),
      m_decoderAddress(PanelControl<wxStaticText>(panel, "ID_CAMERA_SMDIP")),
      m_decoderVersion(PanelControl<wxStaticText>(panel, "ID_CAMERA_SMDVER")),
      m_decoderSerial(PanelControl<wxStaticText>(panel, "ID_CAMERA_SMDSN")),
      m_inputs(PanelControl<wxChoice>(panel, "ID_CAMERA_INPUT")),
      m_manufacturer(PanelControl<wxChoice>(panel, "ID_CAMERA_MANUFACTURER")),
      m_addressLabel(PanelControl<wxStaticText>(panel, "ID_TEXT_IPADDRESS")),
      m_address(PanelControl<wxTextCtrl>(panel, "ID_CAMERA_IP")),
      m_port(PanelControl<wxTextCtrl>(panel, "ID_CAMERA_PORT")),
      m_channel(PanelControl<wxTextCtrl>(panel, "ID_CAMERA_CHANNEL")),
      m_protocol(PanelControl<wxChoice>(panel, "ID_CAMERA_PROTOCOL")),
      m_format(PanelControl<wxChoice>(panel, "ID_CAMERA_FORMAT")),
      m_userLabel(PanelControl<wxStaticText>(panel, "ID_TEXT_USERNAME")),
      m_user(PanelControl<wxTextCtrl>(panel, "ID_USERNAME")),
      m_passwordLabel(PanelControl<wxStaticText>(panel, "ID_TEXT_PASSWORD")),
      m_password(PanelControl<wxTextCtrl>(panel, "ID_PASSWORD")),
      m_resolution(PanelControl<wxStaticText>(panel, "ID_CAMERA_RES")),
      m_add(PanelControl<wxButton>(panel, "ID_CAMERA_ADD")),
      m_loginRows{PanelControl<wxStaticText>(panel, "ID_TEXT_CHANNEL"),
                  m_channel,
                  PanelControl<wxStaticText>(panel, "ID_TEXT_PORT"),
                  m_port,
                  m_userLabel,
                  m_user,
                  m_passwordLabel,
                  m_password}
{
    // The stream menu makes it the page's default button when it opens the page.
    PanelControl<wxButton>(panel, "ID_CAMERA_ENABLE");
}

void CameraPanel::FillIpModes()
{
    // The positions of these four entries are used as mode values: ShowDecoder selects position
    // GetIPInputMode(board).
    m_ipMode->Clear();
    for (const char* mode : {"CIF", "D1", "MegaPixel", "Dynamic"})
        m_ipMode->Append(mode);
    m_ipMode->SetSelection(0);
}

void CameraPanel::InitCameraManufacturers()
{
    m_manufacturer->Clear();
    // Names go through the map, so the choice lists them in byte order of the name, and a repeated
    // name keeps the type of its later entry.
    for (const CameraManufacturer& m : CameraManufacturers())
        m_cameraManufacturers[m.name] = m.type;
    m_manufacturer->Clear();
    for (const auto& entry : m_cameraManufacturers)
        m_manufacturer->Append(wxString::FromUTF8(entry.first));
    // GetCameraType and SelectedCameraType rely on the choice text matching a map key exactly.
    SelectPosition(*m_manufacturer, 0);
}

std::int32_t CameraPanel::GetCameraType(const std::string& name) const
{
    const auto found = m_cameraManufacturers.find(name);
    return found != m_cameraManufacturers.end() ? found->second : 0;
}

std::string CameraPanel::GetManufacturerName(std::int32_t type) const
{
    // Scans in name order, so when two names share a type, the first name wins.
    for (const auto& entry : m_cameraManufacturers)
        if (entry.second == type)
            return entry.first;
    return "N/A";
}

std::int32_t CameraPanel::SelectedCameraType() const
{
    // With nothing selected the type is 0, which matches no case in CameraChoicesFor, so every
    // choice stays disabled.
    if (m_manufacturer->GetSelection() == wxNOT_FOUND)
        return 0;
    return GetCameraType(m_manufacturer->GetStringSelection().utf8_string());
}

void CameraPanel::UpdateCameraChoices()
{
    // Both choices start disabled and are re-enabled only when the type has entries; a type
    // without them keeps the old entries, greyed out.
    m_format->Enable(false);
    m_protocol->Enable(false);
    const std::int32_t type = SelectedCameraType();
    // The address field's size is captured on the first call, before SetCameraAddressMode can
    // widen it, so the address layout can restore it later.
    if (m_cameraAddressWidth == 0 && m_cameraAddressHeight == 0) {
        m_cameraAddressWidth = m_address->GetSize().GetWidth();
        m_cameraAddressHeight = m_address->GetSize().GetHeight();
    }
    SetCameraAddressMode(type == CAMERA_RTSP);

    const bool login = CameraUsesLogin(type);
    for (wxWindow* control : {static_cast<wxWindow*>(m_user), static_cast<wxWindow*>(m_password),
                              static_cast<wxWindow*>(m_userLabel), static_cast<wxWindow*>(m_passwordLabel)})
        control->Enable(login);
    // The login texts are cleared on every manufacturer change, so a caller showing a record must
    // set them after this call, as FillCameraFields does.
    SetText(m_user, "");
    SetText(m_password, "");

    const CameraChoices choices = CameraChoicesFor(type);
    if (!choices.protocols.empty()) {
        m_protocol->Clear();
        for (const CameraProtocolEntry& entry : choices.protocols)
            m_protocol->Append(wxString::FromUTF8(entry.name));
        SelectPosition(*m_protocol, choices.preselected);
        m_protocol->Enable(true);
    }
    if (!choices.formats.empty()) {
        m_format->Clear();
        for (const CameraFormatEntry& entry : choices.formats)
            m_format->Append(wxString::FromUTF8(entry.name));
        SelectPosition(*m_format, 0);
        m_format->Enable(true);
    }
    // Only the channel field follows the type; the port field stays enabled for every type.
    m_channel->Enable(CameraUsesChannel(type));
}

void CameraPanel::SetCameraAddressMode(bool rtsp)
{
    if (rtsp) {
        for (wxWindow* control : m_loginRows)
            control->Show(false);
        // The widened width runs from the address field's left edge to the port field's right
        // edge; for example, an address at x 100 and a port at x 300 that is 60 wide gives 260.
        m_address->SetSize(m_port->GetPosition().x + m_port->GetSize().GetWidth() - m_address->GetPosition().x,
                           m_address->GetSize().GetHeight());
        SetText(m_addressLabel, "RTSP Cmd: ");
    } else {
        if (m_cameraAddressWidth != 0 && m_cameraAddressHeight != 0)
            m_address->SetSize(m_cameraAddressWidth, m_cameraAddressHeight);
        for (wxWindow* control : m_loginRows)
            control->Show(true);
        SetText(m_addressLabel, "IP Address:");
    }
    // Repaints at once, so the hidden rows and the resized field do not leave stale drawing
    // behind.
    m_panel->Refresh(true);
    m_panel->Update();
}

void CameraPanel::FillCameraFields(const CameraRecord& record)
{
    SetText(m_address, CameraAddressText(record));
    const std::string name = GetManufacturerName(record.type);
    // The search is case-sensitive; a type without a name gives "N/A", and the current
    // manufacturer is kept.
    const int position = m_manufacturer->FindString(wxString::FromUTF8(name), true);
    if (name != "N/A" && position != wxNOT_FOUND)
        m_manufacturer->SetSelection(position);
    UpdateCameraChoices();
    // The choices follow the manufacturer now selected, which a type without a name left as it was.
    const std::int32_t type = SelectedCameraType();
    if (type == CAMERA_AXIS)
        SelectPosition(*m_protocol, AxisProtocolPosition(record.protocol));
    // CameraFormatPosition maps the format code back to its position in the list for this type.
    SelectPosition(*m_format, CameraFormatPosition(type, record.format));
    // A port of 0 leaves the port field's text as it was; ShowDecoder clears the field beforehand.
    if (record.port != 0)
        SetText(m_port, std::to_string(record.port));
    SetText(m_channel, std::to_string(record.channel));
    SetText(m_resolution, std::to_string(record.width) + " x " + std::to_string(record.height));
    SetText(m_user, FixedFieldText(record.user, sizeof record.user));
    SetText(m_password, FixedFieldText(record.password, sizeof record.password));
}

void CameraPanel::FillCameraRecord(CameraRecord& out) const
{
    // The password's text goes straight into its member, and is wiped there
    // once the record holds it: no copy of it outlives the record.
    CameraPanelValues values{SelectedCameraType(),       TextOf(m_address),       TextOf(m_port),
                             TextOf(m_channel),          TextOf(m_user),          TextOf(m_password),
                             m_protocol->GetSelection(), m_format->GetSelection()};
    // BuildCameraRecord zeroes the record first, so bytes not taken from values stay 0.
    BuildCameraRecord(values, out);
    WipeText(values.password);
}

void CameraPanel::RefreshCameraInputs()
{
    if (!g_vwAPI || !m_panel->IsShown())
        return;
    const int c = m_calls.chosenInput();
    const std::uint32_t count = g_vwAPI->GetStreamCount();
    // The chosen input is a stream index that must be inside the current stream count; otherwise,
    // and for a non-IP input, the list is left as it was.
    if (c < 0 || static_cast<std::uint32_t>(c) >= count)
        return;
    const StreamRecord chosen = g_vwAPI->GetStreamRecord(c);
    if (chosen.kind != STREAM_KIND_IP)
        return;
    const int previous = m_inputs->GetSelection();
    m_inputs->Clear();
    for (std::uint32_t j = 0; j < count; ++j) {
        const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(j));
        if (record.board != chosen.board)
            continue;
        // Entries are labelled by the global stream index, so position in the list and stream
        // index differ, and the old selection is restored by position only.
        std::string entry = std::to_string(j);
        if (!g_vwAPI->IsStreamReady(static_cast<int>(j)))
            entry += " - inactive";
        else if (!(record.status & STATUS_CAMERA_CONNECTED))
            entry += " - camera inact...";
        m_inputs->Append(wxString::FromUTF8(entry));
        // Inputs are matched by record id rather than index, to find the chosen input's
        // resolution.
        if (record.id == chosen.id)
            SetText(m_resolution, (record.status & STATUS_CAMERA_CONNECTED)
                                      ? std::to_string(record.width) + " x " + std::to_string(record.height)
                                      : std::string("N/A"));
    }
    SelectPosition(*m_inputs, previous);
}

void CameraPanel::ShowDecoder(int input, const StreamRecord& record, const DecoderTexts& texts)
{
    SetText(m_port, "");
    SetText(m_address, "");
    SetText(m_channel, "");
    // The address, port and channel fields and the protocol choice are reset first, so nothing
    // from the previous input remains when this one has no camera.
    SelectPosition(*m_protocol, 0);

    SetText(m_decoderAddress, texts.address);
    SetText(m_decoderVersion, texts.version);
    SetText(m_decoderSerial, texts.serial);

    const std::int32_t board = record.board;
    SelectPosition(*m_ipMode, g_vwAPI->GetIPInputMode(board));
    m_inputs->Clear();
    int entries = 0;
    for (std::uint32_t i = 0; i < g_vwAPI->GetStreamCount(); ++i) {
        const StreamRecord other = g_vwAPI->GetStreamRecord(static_cast<int>(i));
        if (other.board != board)
            continue;
        m_inputs->Append(wxString::FromUTF8(DecoderInputEntry(i, g_vwAPI->IsStreamReady(static_cast<int>(i)),
                                                              (other.status & STATUS_CAMERA_CONNECTED) != 0)));
        // entries counts the board's inputs appended so far, which is the position of the matching
        // entry in the choice; the stream index i is not used for the selection.
        if (other.id == record.id)
            SelectPosition(*m_inputs, entries);
        ++entries;
    }
    SetText(m_board, std::to_string(board));

    if (record.status & STATUS_CAMERA_CONNECTED) {
        CameraRecord camera = g_vwAPI->GetCameraRecord(input);
        const CameraRecordWipe wipe(camera);  // the password field has its own copy now
        FillCameraFields(camera);
    } else {
        SetText(m_resolution, "N/A");
        SetText(m_port, "");
        SetText(m_address, "");
        // With no camera connected, the choices are rebuilt for the manufacturer that stays
        // selected.
        UpdateCameraChoices();
    }
    m_panel->Show();
}

void CameraPanel::Done(wxWindow* createForm)
{
    // The create form's add button becomes the default before the panel switches back to that
    // form.
    MakeDefaultButton(createForm, "ID_CREATE_ADD");
    SwitchPanel(m_panel, createForm);
}
