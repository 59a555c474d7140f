// The IP-camera panel's add button on the simulated wall, with the create
// panel beside it: a window placed by the create panel's rules in either form,
// the camera attached with it, the library accepting or refusing the camera,
// and the refresh by the board's IP mode; and, with the whole program, the add
// button reaching the panel through the main window.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
// Board 2 (IP, dynamic mode) holds inputs 2 (camera connected), 3 and 4.
const char kWall[] = "advanced-camera.ini";

void Place(int left, int top, int width, int height)
{
    for (const char* name : {"ID_CREATE_WIDTH", "ID_CREATE_HEIGHT"})
        FindControl<wxSpinCtrl>(name)->SetRange(0, 4000);
    SetSpinValue("ID_CREATE_WIDTH", width);
    SetSpinValue("ID_CREATE_HEIGHT", height);
    SetSpinValue("ID_CREATE_LEFT", left);
    SetSpinValue("ID_CREATE_TOP", top);
}

StreamFrame* Newest() { return g_frameList.IsEmpty() ? nullptr : g_frameList.GetLast()->GetData(); }

std::vector<std::int64_t> GetStreamIds(const std::vector<LoggedCall>& calls)
{
    std::vector<std::int64_t> ids;
    for (const LoggedCall& call : CallsNamed(calls, "GetStream"))
        ids.push_back(call.Num("id"));
    return ids;
}

// The camera panel as the stream menu leaves it, for input n, describing an
// Axis camera, the create forms hidden and the camera page shown; choose picks
// the manufacturer's entry as the operator does.
void Describe(int n, std::initializer_list<wxWindow*> createForms, wxWindow* cameraPage,
              const std::function<void(int entry)>& choose)
{
    SelectEntry("ID_CREATE_INPUT", n);
    SelectEntry("ID_CREATE_INPUTEASY", n);
    HidePanels(createForms);
    cameraPage->Show();
    choose(FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->FindString("Axis", true));
    SetControlText("ID_CAMERA_IP", "192.168.1.44");
    SetControlText("ID_CAMERA_PORT", "8554");
    SetControlText("ID_USERNAME", "viewer");
    SetControlText("ID_PASSWORD", "s3cret");
    SelectEntry("ID_CAMERA_PROTOCOL", 2);
    SelectEntry("ID_CAMERA_FORMAT", 2);
}

class CameraAttachTest : public PanelPageTest {
protected:
    // The camera panel beside the main menu and both create forms, the create
    // panel opened from the menu in the form given, both filled as start-up
    // fills them; the camera panel reads the create panel's chosen input and
    // relabels its input choice, as the main window hands them in.
    bool StartOn(bool easy)
    {
        if (!Start(kWall, {"tsDialogFunc", "CreateFunc", "EasyFunc", "CameraFunc"}))
            return false;
        createPanel = MakeCreatePanel(easy);
        cameraPage = Page("CameraFunc");
        panel = std::make_unique<CameraPanel>(
            cameraPage, CameraPanel::MainWindowCalls{[this] { return createPanel->ChosenInput(); },
                                                     [this] { createPanel->RelabelInputChoice(); }});
        panel->InitCameraManufacturers();
        panel->FillIpModes();
        createPanel->Open(Page("tsDialogFunc"));
        PumpEvents();
        return true;
    }
    void Describe(int n)
    {
        // The protocol and format lists follow the manufacturer, as the main
        // window's handler of the choice has them.
        ::Describe(n, {Page("CreateFunc"), Page("EasyFunc")}, cameraPage, [this](int entry) {
            SelectEntry("ID_CAMERA_MANUFACTURER", entry);
            panel->UpdateCameraChoices();
            PumpEvents();
        });
    }
    void Add()
    {
        panel->AddCamera(*createPanel, g_vwAPI->m_desktop, Frame());
        PumpEvents();
    }

    CreatePanel* createPanel = nullptr;
    wxPanel* cameraPage = nullptr;
    std::unique_ptr<CameraPanel> panel;
};

class CameraAttachWiringTest : public MainWindowTest {};

TEST_F(CameraAttachTest, NormalFormOpensThePlacedWindowWithTheCamera)
{
    ASSERT_TRUE(StartOn(false));
    Describe(3);
    Place(920, 100, 1000, 500);
    SetSpinValue("ID_CREATE_REGION_RIGHT", 352);
    SetSpinValue("ID_CREATE_REGION_BOTTOM", 288);
    const std::size_t mark = Mark();
    Add();
    StreamFrame* frame = Newest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Input 3");
    EXPECT_EQ(frame->m_input, 3u);
    EXPECT_EQ(frame->GetPosition(), wxPoint(920, 100));
    const std::vector<LoggedCall> calls = CallsFrom(mark);
    const std::vector<LoggedCall> attach = CallsNamed(calls, "AttachCameraEx");
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].Num("id"), 318);
    EXPECT_EQ(attach[0].Num("type"), 2);
    EXPECT_EQ(attach[0].Arg("ip"), "192.168.1.44");
    EXPECT_EQ(attach[0].Num("port"), 8554);
    EXPECT_EQ(attach[0].Num("protocol"), 113);
    EXPECT_EQ(attach[0].Num("format"), FORMAT_H264);
    EXPECT_EQ(attach[0].Num("async"), 0);
    EXPECT_EQ(attach[0].Arg("user"), "viewer");
    for (const LoggedCall& call : Log())
        EXPECT_EQ(call.line.find("s3cret"), std::string::npos) << call.line;
    const std::vector<LoggedCall> region = CallsNamed(calls, "AttachStreamRegion");
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].Arg("region"), "0,0,352,288");
    // The camera goes with the first attach, before the window's region; the refresh after.
    EXPECT_EQ(CallNames(calls),
              (std::vector<std::string>{"OpenStream", "AttachCameraEx", "SetStream", "AttachStreamRegion",
                                        "GetIPInputMode", "GetStream", "GetStreamAttribute", "GetStream",
                                        "GetStreamAttribute", "GetStream", "GetStreamAttribute"}));
    // The dynamic mode: every input of the board is read again.
    EXPECT_EQ(GetStreamIds(calls), (std::vector<std::int64_t>{317, 318, 319}));
    EXPECT_EQ(g_vwAPI->GetCameraRecord(3).type, 2);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_INPUT"), (std::vector<std::string>{"2", "3", "4 - inactive"}));
    EXPECT_TRUE(IsControlEnabled("ID_CAMERA_ADD"));
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CameraAttachTest, RefusedCameraLeavesTheWindowAndTheOldRecord)
{
    ASSERT_TRUE(StartOn(false));
    g_vwAPI->SetIPInputMode(2, IP_MODE_D1);
    Describe(3);
    Place(0, 0, 640, 360);
    sim.force_result("AttachCameraEx", 0);
    const std::size_t mark = Mark();
    Add();
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->m_input, 3u);
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "AttachStream").size(), 1u);
    // In the D1 mode only the chosen input is read again.
    EXPECT_EQ(GetStreamIds(CallsFrom(mark)), (std::vector<std::int64_t>{318}));
    EXPECT_EQ(g_vwAPI->GetCameraRecord(3).type, 0);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_INPUT")[1], "3 - camera inact...");
    EXPECT_TRUE(IsControlEnabled("ID_CAMERA_ADD"));
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CameraAttachTest, NormalFormRefusesWindowsThatDoNotFitBeforeBuildingAnything)
{
    ASSERT_TRUE(StartOn(false));
    Describe(3);
    struct Case {
        int left, top, width, height;
        const char* message;
    };
    const Case cases[] = {{0, 0, 640, 0, "ID_STRING_WH_SMALL"}, {1000, 0, 1000, 300, "ID_STRING_WH_LARGE"}};
    for (const Case& c : cases) {
        modals.shown.clear();
        Place(c.left, c.top, c.width, c.height);
        const std::size_t mark = Mark();
        Add();
        EXPECT_TRUE(g_frameList.IsEmpty()) << c.message;
        EXPECT_TRUE(NamesFrom(mark).empty()) << c.message;
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].message, StringLabel(c.message).utf8_string());
        EXPECT_EQ(modals.shown[0].caption, StringLabel("ID_STRING_ERROR").utf8_string());
        EXPECT_TRUE(IsControlEnabled("ID_CAMERA_ADD"));
    }
}

TEST_F(CameraAttachTest, EasyFormTakesItsFractionsOfTheInput)
{
    ASSERT_TRUE(StartOn(true));
    Describe(2);
    SelectEntry("ID_CREATE_PERFORMANCE", 1);
    SelectEntry("ID_CREATE_QUALITY", 2);
    const std::size_t mark = Mark();
    Add();
    StreamFrame* frame = Newest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Input 2");
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(frame->GetSize(), wxSize(400, 300));
    EXPECT_EQ(frame->m_frameRate, 24);  // 4/5 of 30 Hz
    EXPECT_EQ(frame->m_prescaleWidth, 768);
    EXPECT_EQ(frame->m_prescaleHeight, 432);
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "AttachCameraEx").size(), 1u);
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUTEASY"), 2);
}

// The add button reaches the camera panel through the main window, which
// hands it the create form in use and the desktop, and relabels the input
// lists after the camera came.
TEST_F(CameraAttachWiringTest, TheAddButtonOpensTheWindowWithTheCamera)
{
    Options options;
    options.wall = kWall;
    options.userRegistry = kNormalForm;
    ASSERT_TRUE(Start(options));
    Click("ID_CREATE", g_dialogPanel);
    Describe(3, {g_createPanel, g_easyPanel}, g_cameraPanel,
             [this](int entry) { Choose("ID_CAMERA_MANUFACTURER", entry); });
    Place(920, 100, 1000, 500);
    ASSERT_NE(ChoiceEntries("ID_CREATE_INPUT").at(3).find("camera inactive"), std::string::npos);
    const std::size_t mark = Mark();
    Click("ID_CAMERA_ADD", g_cameraPanel);
    StreamFrame* frame = Newest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_input, 3u);
    EXPECT_EQ(frame->GetPosition(), wxPoint(920, 100));
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "AttachCameraEx").size(), 1u);
    EXPECT_EQ(g_vwAPI->GetCameraRecord(3).type, 2);
    // The input lists relabelled: the camera came.
    EXPECT_EQ(ChoiceEntries("ID_CREATE_INPUT").at(3).find("camera inactive"), std::string::npos)
        << ChoiceEntries("ID_CREATE_INPUT").at(3);
    EXPECT_TRUE(modals.shown.empty());
}

}  // namespace
