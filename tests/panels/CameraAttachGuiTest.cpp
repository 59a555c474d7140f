// The IP-camera panel's add button on the simulated wall: a window placed by
// the create panel's rules in either form, the camera attached with it, the
// library accepting or refusing the camera, and the refresh by the board's
// IP mode.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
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

class CameraAttachTest : public MainWindowTest {
protected:
    bool StartOn(bool easy)
    {
        Options options;
        options.wall = kWall;
        if (!easy)
            options.userRegistry = kNormalForm;
        if (!Start(options))
            return false;
        Click("ID_CREATE", g_dialogPanel);
        return true;
    }
    // The camera panel as the stream menu leaves it, for input n, describing an Axis camera.
    void Describe(int n)
    {
        SelectEntry("ID_CREATE_INPUT", n);
        SelectEntry("ID_CREATE_INPUTEASY", n);
        HidePanels({g_createPanel, g_easyPanel});
        g_cameraPanel->Show();
        const int axis = FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->FindString("Axis", true);
        Choose("ID_CAMERA_MANUFACTURER", axis);
        SetControlText("ID_CAMERA_IP", "192.168.1.44");
        SetControlText("ID_CAMERA_PORT", "8554");
        SetControlText("ID_USERNAME", "viewer");
        SetControlText("ID_PASSWORD", "s3cret");
        SelectEntry("ID_CAMERA_PROTOCOL", 2);
        SelectEntry("ID_CAMERA_FORMAT", 2);
    }
    void Add() { Click("ID_CAMERA_ADD", g_cameraPanel); }
};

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

}  // namespace
