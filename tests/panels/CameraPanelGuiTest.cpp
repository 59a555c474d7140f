// The IP-camera panel alone on the simulated wall: the manufacturer list, the
// choices that follow the manufacturer (also when the operator picks one),
// the two address layouts, a record shown and a record built, the board's
// input list, and the panel's way back; and, with the whole program, the
// stream windows' tool tips naming cameras by the panel's manufacturers.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "panels/CameraPanel.h"
#include "panels/CameraPanelRules.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/WallState.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
const char kWall[] = "advanced-camera.ini";  // inputs 2 to 4: IP on board 2

const char* const kLoginRows[] = {"ID_TEXT_CHANNEL",  "ID_CAMERA_CHANNEL", "ID_TEXT_PORT",     "ID_CAMERA_PORT",
                                  "ID_TEXT_USERNAME", "ID_USERNAME",       "ID_TEXT_PASSWORD", "ID_PASSWORD"};

CameraRecord Camera(std::int32_t type, std::uint32_t protocol = 0, std::int32_t format = 0)
{
    CameraRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = type;
    r.protocol = protocol;
    r.format = format;
    return r;
}

std::string Selected(const char* choice)
{
    const wxChoice* c = FindControl<wxChoice>(choice);
    return c && c->GetSelection() != wxNOT_FOUND ? c->GetStringSelection().utf8_string() : std::string();
}

wxRect Rect(const char* name) { return FindControl<wxWindow>(name)->GetRect(); }

bool Shown(const char* name) { return FindControl<wxWindow>(name)->IsShown(); }

class CameraPanelTest : public PanelPageTest {
protected:
    // The panel shown with its fixed lists filled as start-up fills them; the
    // input chosen on the create form is the test's chosenInput.
    bool StartOn()
    {
        if (!Start(kWall, {"CreateFunc", "CameraFunc"}))
            return false;
        createForm = Page("CreateFunc");
        cameraPage = Page("CameraFunc");
        panel = std::make_unique<CameraPanel>(cameraPage,
                                              CameraPanel::MainWindowCalls{[this] { return chosenInput; }, [] {}});
        panel->InitCameraManufacturers();
        panel->FillIpModes();
        cameraPage->Show();
        PumpEvents();
        return true;
    }
    // Picks a manufacturer as the operator does.
    void Pick(const char* name)
    {
        const int position = FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->FindString(name, true);
        ASSERT_NE(position, wxNOT_FOUND) << name;
        SelectEntry("ID_CAMERA_MANUFACTURER", position);
        panel->UpdateCameraChoices();
        PumpEvents();
    }

    wxPanel* createForm = nullptr;
    wxPanel* cameraPage = nullptr;
    std::unique_ptr<CameraPanel> panel;
    int chosenInput = 0;
};

class CameraPanelWiringTest : public MainWindowTest {};

TEST_F(CameraPanelTest, StartUpListsTheManufacturersAndNamesCameraTypes)
{
    ASSERT_TRUE(StartOn());
    std::vector<std::string> expected;
    for (const CameraManufacturer& m : CameraManufacturers())
        expected.push_back(m.name);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_MANUFACTURER"), expected);
    EXPECT_EQ(Selected("ID_CAMERA_MANUFACTURER"), "ACTi ACM-3311N");
    EXPECT_EQ(panel->GetCameraType("Pelco Sarix IXe20c"), 33);
    EXPECT_EQ(panel->GetManufacturerName(36), "RTSP");
    EXPECT_EQ(panel->GetManufacturerName(4), "N/A");
    // The password is typed into a field that masks it.
    EXPECT_TRUE(FindControl<wxTextCtrl>("ID_PASSWORD")->HasFlag(wxTE_PASSWORD));
}

TEST_F(CameraPanelTest, RtspLayoutWidensTheAddressAndTheOtherBringsItBack)
{
    ASSERT_TRUE(StartOn());
    const wxRect first = Rect("ID_CAMERA_IP");
    CameraRecord rtsp = Camera(36, 0, FORMAT_MJPEG);
    std::strcpy(rtsp.rtsp, "rtsp://10.0.0.9/stream1");
    panel->FillCameraFields(rtsp);
    EXPECT_EQ(ControlText("ID_TEXT_IPADDRESS"), "RTSP Cmd: ");
    for (const char* name : kLoginRows)
        EXPECT_FALSE(Shown(name)) << name;
    const wxRect port = Rect("ID_CAMERA_PORT");
    const wxRect wide = Rect("ID_CAMERA_IP");
    EXPECT_EQ(wide.GetLeft(), first.GetLeft());
    EXPECT_EQ(wide.GetLeft() + wide.GetWidth(), port.GetLeft() + port.GetWidth());
    EXPECT_EQ(wide.GetHeight(), first.GetHeight());
    EXPECT_EQ(ControlText("ID_CAMERA_IP"), "rtsp://10.0.0.9/stream1");
    EXPECT_EQ(Selected("ID_CAMERA_FORMAT"), "MJPEG");

    CameraRecord axis = Camera(2, 369, FORMAT_H264);
    const unsigned char ip[4] = {10, 1, 2, 3};
    std::memcpy(&axis.ip, ip, 4);
    axis.port = 554;
    axis.channel = 1;
    axis.width = 1280;
    axis.height = 720;
    std::strcpy(axis.user, "viewer");
    std::strcpy(axis.password, "s3cret");
    panel->FillCameraFields(axis);
    EXPECT_EQ(ControlText("ID_TEXT_IPADDRESS"), "IP Address:");
    for (const char* name : kLoginRows)
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_EQ(Rect("ID_CAMERA_IP").GetSize(), first.GetSize());
    EXPECT_EQ(ControlText("ID_CAMERA_IP"), "10.1.2.3");
    EXPECT_EQ(Selected("ID_CAMERA_MANUFACTURER"), "Axis");
    EXPECT_EQ(Selected("ID_CAMERA_PROTOCOL"), "Unicast/RTP/RTSP/HTTP/TCP");
    EXPECT_EQ(Selected("ID_CAMERA_FORMAT"), "H.264");
    EXPECT_EQ(ControlText("ID_CAMERA_PORT"), "554");
    EXPECT_EQ(ControlText("ID_CAMERA_CHANNEL"), "1");
    EXPECT_EQ(ControlText("ID_CAMERA_RES"), "1280 x 720");
    EXPECT_EQ(ControlText("ID_USERNAME"), "viewer");
    EXPECT_TRUE(IsControlEnabled("ID_PASSWORD"));
}

TEST_F(CameraPanelTest, RecordsShownSelectTheirProtocolAndFormat)
{
    ASSERT_TRUE(StartOn());
    panel->FillCameraFields(Camera(2, 0, FORMAT_MPEG4));
    EXPECT_EQ(Selected("ID_CAMERA_PROTOCOL"), "Multicast/RTP/UDP");
    panel->FillCameraFields(Camera(29, 7, FORMAT_H264));
    EXPECT_EQ(Selected("ID_CAMERA_PROTOCOL"), "Unicast/RTP/UDP");  // Sony's own preselection stays
    EXPECT_EQ(Selected("ID_CAMERA_FORMAT"), "H264");
    panel->FillCameraFields(Camera(20, 0, FORMAT_MJPEG));
    EXPECT_EQ(Selected("ID_CAMERA_FORMAT"), "MJPEG");
    EXPECT_FALSE(IsControlEnabled("ID_CAMERA_PROTOCOL"));

    // A Panasonic record with H.264 has no entry: nothing selected, and the
    // record built from that panel asks for MPEG4.
    panel->FillCameraFields(Camera(30, 0, FORMAT_H264));
    EXPECT_EQ(ChoiceSelection("ID_CAMERA_FORMAT"), wxNOT_FOUND);
    CameraRecord built;
    panel->FillCameraRecord(built);
    EXPECT_EQ(built.type, 30);
    EXPECT_EQ(built.format, FORMAT_MPEG4);
    EXPECT_EQ(built.protocol, 7u);  // Panasonic's first entry, as Sony's

    // A type without a name keeps the manufacturer shown.
    panel->FillCameraFields(Camera(4));
    EXPECT_EQ(Selected("ID_CAMERA_MANUFACTURER"), "Panasonic");
}

TEST_F(CameraPanelTest, PickingAManufacturerRebuildsItsChoices)
{
    ASSERT_TRUE(StartOn());
    Pick("Axis");
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_PROTOCOL").size(), 5u);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_FORMAT"), (std::vector<std::string>{"MPEG4", "MJPEG", "H.264"}));
    for (const char* name : {"ID_USERNAME", "ID_PASSWORD", "ID_TEXT_USERNAME", "ID_TEXT_PASSWORD"})
        EXPECT_TRUE(IsControlEnabled(name)) << name;
    EXPECT_FALSE(IsControlEnabled("ID_CAMERA_CHANNEL"));
    SetControlText("ID_USERNAME", "viewer");
    SetControlText("ID_PASSWORD", "s3cret");

    Pick("Optelecom");
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_FORMAT"), (std::vector<std::string>{"MPEG2", "MPEG4"}));
    EXPECT_FALSE(IsControlEnabled("ID_CAMERA_PROTOCOL"));
    EXPECT_EQ(ControlText("ID_USERNAME"), "");
    EXPECT_EQ(ControlText("ID_PASSWORD"), "");
    EXPECT_FALSE(IsControlEnabled("ID_PASSWORD"));
    CameraRecord built;
    panel->FillCameraRecord(built);
    EXPECT_EQ(built.format, FORMAT_DEFAULT);  // "MPEG2" selected
    SelectEntry("ID_CAMERA_FORMAT", 1);
    panel->FillCameraRecord(built);
    EXPECT_EQ(built.format, FORMAT_MPEG4);

    Pick("Mavix");
    EXPECT_TRUE(IsControlEnabled("ID_CAMERA_CHANNEL"));
    Pick("Bosch");  // the disabled choices keep Optelecom's entries, yet the record is Bosch's
    panel->FillCameraRecord(built);
    EXPECT_EQ(built.type, 15);
    EXPECT_EQ(built.format, FORMAT_DEFAULT);
    EXPECT_EQ(built.protocol, 0u);
}

TEST_F(CameraPanelTest, RecordBuiltFromWhatThePanelShows)
{
    ASSERT_TRUE(StartOn());
    Pick("Sony");
    SetControlText("ID_CAMERA_IP", "10.1.2.3");
    SetControlText("ID_CAMERA_PORT", " 554x");
    SetControlText("ID_CAMERA_CHANNEL", "abc");
    SetControlText("ID_USERNAME", std::string(99, 'u'));  // the field's own limit
    SetControlText("ID_PASSWORD", "s3cret");
    SelectEntry("ID_CAMERA_PROTOCOL", wxNOT_FOUND);
    SelectEntry("ID_CAMERA_FORMAT", 1);
    CameraRecord r;
    panel->FillCameraRecord(r);
    const unsigned char ip[4] = {10, 1, 2, 3};
    EXPECT_EQ(std::memcmp(&r.ip, ip, 4), 0);
    EXPECT_EQ(r.port, 554);
    EXPECT_EQ(r.channel, 0);
    EXPECT_EQ(r.protocol, 19u);
    EXPECT_EQ(r.format, FORMAT_H264);
    EXPECT_EQ(std::string(r.user), std::string(99, 'u'));
    EXPECT_STREQ(r.password, "s3cret");
    EXPECT_EQ(r.async, 0);

    SetControlText("ID_CAMERA_IP", "10.1.2.300");
    panel->FillCameraRecord(r);
    EXPECT_EQ(r.ip, 0xFFFFFFFFu);
}

TEST_F(CameraPanelTest, BoardInputsListedWithTheirCameraState)
{
    ASSERT_TRUE(StartOn());
    // Input 2 has its camera; 3 is ready without one; 4 has no signal.
    chosenInput = 2;
    ClearChoice("ID_CAMERA_INPUT");
    panel->RefreshCameraInputs();
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_INPUT"), (std::vector<std::string>{"2", "3 - camera inact...", "4 - inactive"}));
    EXPECT_EQ(ControlText("ID_CAMERA_RES"), "1280 x 720");
    chosenInput = 3;
    panel->RefreshCameraInputs();
    EXPECT_EQ(ControlText("ID_CAMERA_RES"), "N/A");

    // A graphics input, or the panel hidden: nothing changes.
    ClearChoice("ID_CAMERA_INPUT");
    chosenInput = 0;
    panel->RefreshCameraInputs();
    EXPECT_TRUE(ChoiceEntries("ID_CAMERA_INPUT").empty());
    chosenInput = 2;
    cameraPage->Hide();
    panel->RefreshCameraInputs();
    EXPECT_TRUE(ChoiceEntries("ID_CAMERA_INPUT").empty());
}

TEST_F(CameraPanelTest, DoneGoesBackToTheCreateForm)
{
    ASSERT_TRUE(StartOn());
    panel->Done(createForm);
    PumpEvents();
    EXPECT_FALSE(cameraPage->IsShown());
    EXPECT_TRUE(createForm->IsShown());
    EXPECT_EQ(Frame()->GetDefaultItem(), createForm->FindWindow(XRCID("ID_CREATE_ADD")));
}

// The wiring: the tool tips of the stream windows name a camera type as the
// camera panel of the running program does.
TEST_F(CameraPanelWiringTest, TheStreamWindowsToolTipAsksTheMainWindow)
{
    Options options;
    options.wall = kWall;
    options.userRegistry = kNormalForm;
    ASSERT_TRUE(Start(options));
    EXPECT_EQ(g_manufacturerName(29), "Sony");
}

}  // namespace
