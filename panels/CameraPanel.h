#pragma once
// The IP-camera panel ("CameraFunc"): the camera of an IP decoder input by its
// manufacturer, address, protocol and format, the switch between the address
// and the RTSP layout, the record shown and the record built, the inputs of
// the input's board, the decoder's own information, and the add button
// (CameraAttach.cpp). The password stays in its masked field and the record.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "wall/DecoderInfo.h"
#include "wallapi/VwRecords.h"

class CreatePanel;
class wxButton;
class wxChoice;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;

class CameraPanel {
public:
    // What the panel asks of the main window, which holds the create forms.
    struct MainWindowCalls {
        // The input chosen in the create form in use; -1 for none.
        std::function<int()> chosenInput;
        // Relabels the create form's input choice.
        std::function<void()> refreshInputList;
    };

    CameraPanel(wxPanel* panel, MainWindowCalls calls);  // finds its controls once

    // The manufacturers by name, listed in the choice with the first selected.
    void InitCameraManufacturers();
    // The board's IP decoder modes, the first selected.
    void FillIpModes();
    // A manufacturer's camera type; 0 for a name it does not list.
    std::int32_t GetCameraType(const std::string& name) const;
    // The manufacturer of a camera type; "N/A" for a type without one.
    std::string GetManufacturerName(std::int32_t type) const;
    // The protocol and format choices and the login rows of the manufacturer shown.
    void UpdateCameraChoices();
    // The RTSP layout (the address field widened over the port, the login rows
    // hidden) or the address layout as the panel was made.
    void SetCameraAddressMode(bool rtsp);
    // Shows a camera record.
    void FillCameraFields(const CameraRecord& record);
    // Builds the camera record the panel describes: every byte from its
    // controls, no asynchronous attach asked for.
    void FillCameraRecord(CameraRecord& out) const;
    // While the panel is shown and an IP input is chosen: the inputs of its
    // board with their state, and the chosen input's resolution.
    void RefreshCameraInputs();
    // The decoder of input n as the stream menu shows it: the decoder's texts,
    // its board's mode and inputs, the input's camera or none; then the panel shown.
    void ShowDecoder(int input, const StreamRecord& record, const DecoderTexts& texts);
    // The add button: a stream window of the chosen input, placed as the create
    // form in use says, with the camera described; the form's faults are shown
    // over the main window, which is raised afterwards.
    void AddCamera(const CreatePanel& createPanel, const DesktopRecord& desktop, wxTopLevelWindow* mainWindow);
    // Back to the create form, its add button the default.
    void Done(wxWindow* createForm);

private:
    std::int32_t SelectedCameraType() const;
    // After a camera was added to input: re-reads the inputs the camera may
    // have changed (the whole board in the dynamic IP mode) and refreshes the
    // input lists.
    void RefreshAfterCameraAdd(unsigned input);

    wxPanel* m_panel;
    MainWindowCalls m_calls;
    wxStaticText* m_board;           // "ID_CURRENT"
    wxChoice* m_ipMode;              // "ID_CAMERA_MODE"
    wxStaticText* m_decoderAddress;  // "ID_CAMERA_SMDIP"
    wxStaticText* m_decoderVersion;  // "ID_CAMERA_SMDVER"
    wxStaticText* m_decoderSerial;   // "ID_CAMERA_SMDSN"
    wxChoice* m_inputs;              // "ID_CAMERA_INPUT"
    wxChoice* m_manufacturer;        // "ID_CAMERA_MANUFACTURER"
    wxStaticText* m_addressLabel;    // "ID_TEXT_IPADDRESS"
    wxTextCtrl* m_address;           // "ID_CAMERA_IP"
    wxTextCtrl* m_port;              // "ID_CAMERA_PORT"
    wxTextCtrl* m_channel;           // "ID_CAMERA_CHANNEL"
    wxChoice* m_protocol;            // "ID_CAMERA_PROTOCOL"
    wxChoice* m_format;              // "ID_CAMERA_FORMAT"
    wxStaticText* m_userLabel;       // "ID_TEXT_USERNAME"
    wxTextCtrl* m_user;              // "ID_USERNAME"
    wxStaticText* m_passwordLabel;   // "ID_TEXT_PASSWORD"
    wxTextCtrl* m_password;          // "ID_PASSWORD"
    wxStaticText* m_resolution;      // "ID_CAMERA_RES"
    wxButton* m_add;                 // "ID_CAMERA_ADD"
    // The port, channel, user-name and password rows, labels and fields.
    std::array<wxWindow*, 8> m_loginRows;

    std::map<std::string, std::int32_t> m_cameraManufacturers;
    // The address field's own size, kept before the RTSP layout first widens it.
    std::int32_t m_cameraAddressWidth = 0;
    std::int32_t m_cameraAddressHeight = 0;
};
