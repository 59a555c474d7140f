// Every page of the main window, shown again and again through the program's
// own navigation, looks as it did the first time: each control keeps its size
// and place. The toolkit lays a page out anew each time it comes into view,
// and a measure that depends on what the last layout gave would make the
// page drift a little more at every showing.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/CameraPanelRules.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/StreamMenuActions.h"
#include "wallapi/vwAPIClass.h"

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
constexpr int kShowings = 3;

// Where a control stands and how large it is, relative to its page.
struct Place {
    wxRect rect;
    bool shown = false;
    bool operator==(const Place& o) const { return rect == o.rect && shown == o.shown; }
};

std::string Describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The control's place in page coordinates (its parents may be static boxes).
wxRect RectOnPage(const wxWindow* control, const wxWindow* page)
{
    wxRect rect = control->GetRect();
    for (const wxWindow* parent = control->GetParent(); parent && parent != page; parent = parent->GetParent())
        rect.Offset(parent->GetPosition());
    return rect;
}

void CollectPlaces(const wxWindow* page, const wxWindow* window, std::map<const wxWindow*, Place>& places)
{
    for (const wxWindow* child : window->GetChildren()) {
        places[child] = Place{RectOnPage(child, page), child->IsShown()};
        CollectPlaces(page, child, places);
    }
}

std::string NameOf(const wxWindow* control)
{
    const std::string label = control->GetLabel().utf8_string().substr(0, 30);
    return control->GetName().utf8_string() + (label.empty() ? "" : " \"" + label + "\"");
}

// The controls an operator sees and uses: not the boxes and lines that frame them.
bool IsFrameOnly(const wxWindow* control)
{
    return dynamic_cast<const wxStaticBox*>(control) || dynamic_cast<const wxStaticLine*>(control);
}

bool IsShownOnPage(const wxWindow* control, const wxWindow* page)
{
    for (const wxWindow* w = control; w && w != page; w = w->GetParent())
        if (!w->IsShown())
            return false;
    return true;
}

void CollectShownControls(const wxWindow* page, const wxWindow* window, std::vector<const wxWindow*>& controls)
{
    for (const wxWindow* child : window->GetChildren()) {
        if (!IsShownOnPage(child, page))
            continue;
        if (!IsFrameOnly(child) && child->GetChildren().empty())
            controls.push_back(child);
        CollectShownControls(page, child, controls);
    }
}

class PanelShowingsTest : public MainWindowTest {
protected:
    bool StartNormal()
    {
        Options options;
        options.wall = "advanced-camera.ini";
        options.userRegistry = kNormalForm;
        return Start(options);
    }
    // Lets the page come into view: its relayout and the toolkit's own sizing.
    static void LetItSettle() { PumpEvents(std::chrono::milliseconds(150)); }
};

// Every shown control of the page lies inside the page, and none covers another.
void ExpectNothingCoveredOrCut(const wxWindow* page)
{
    std::vector<const wxWindow*> controls;
    CollectShownControls(page, page, controls);
    const wxRect pageRect(page->GetClientSize());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const wxRect a = RectOnPage(controls[i], page);
        EXPECT_TRUE(pageRect.Contains(a)) << NameOf(controls[i]) << " at " << Describe(a) << " leaves the page";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const wxRect b = RectOnPage(controls[j], page);
            EXPECT_FALSE(a.Intersects(b)) << NameOf(controls[i]) << " at " << Describe(a) << " covers "
                                          << NameOf(controls[j]) << " at " << Describe(b);
        }
    }
}

TEST_F(PanelShowingsTest, EveryPageLooksTheSameEachTimeItIsShown)
{
    ASSERT_TRUE(StartNormal());
    ASSERT_FALSE(g_mainFrame->EasyMode());
    const auto decoder = [] {
        // The stream menu's "IP Decoder Configuration" for the camera input 2.
        GetStreamMenuActions()->ShowDecoderConfiguration(2, g_vwAPI->GetStreamRecord(2), DecoderTexts{});
    };
    struct Case {
        const char* page;
        wxPanel* const* slot;
        // From where the case before left the operator to the page that leads here.
        std::function<void()> reach, open, back;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"main menu", &g_dialogPanel, none,
         [this] {
             if (!g_dialogPanel->IsShown())
                 Click("ID_DONE", g_savePanel);
         },
         [this] { Click("ID_SAVE", g_dialogPanel); }},
        {"create", &g_createPanel, [this] { Click("ID_DONE", g_savePanel); },
         [this] { Click("ID_CREATE", g_dialogPanel); }, [this] { Click("ID_DONE_CREATE", g_createPanel); }},
        {"advanced", &g_advancedPanel, [this] { Click("ID_CREATE", g_dialogPanel); },
         [this] { Click("ID_CREATE_ADV", g_createPanel); }, [this] { Click("ID_DONE_ADV", g_advancedPanel); }},
        {"timings", &g_customPanel, none, [this] { Click("ID_CREATE_TIMINGS", g_createPanel); },
         [this] { Click("ID_DONE_CUSTOM", g_customPanel); }},
        {"camera", &g_cameraPanel, none, decoder, [this] { Click("ID_DONE_CAMERA", g_cameraPanel); }},
        {"save", &g_savePanel, [this] { Click("ID_DONE_CREATE", g_createPanel); },
         [this] { Click("ID_SAVE", g_dialogPanel); }, [this] { Click("ID_DONE", g_savePanel); }},
        {"restore", &g_restorePanel, none, [this] { Click("ID_RESTORE", g_dialogPanel); },
         [this] { Click("ID_DONE", g_restorePanel); }},
        {"delete", &g_deletePanel, none, [this] { Click("ID_DEL", g_dialogPanel); },
         [this] { Click("ID_DONE", g_deletePanel); }},
        {"help", &g_helpPanel, none, [this] { Click("ID_HELP", g_dialogPanel); },
         [this] { Click("ID_DONE", g_helpPanel); }},
        {"licence", &g_licensePanel, [this] { Click("ID_HELP", g_dialogPanel); },
         [this] { Click("ID_HELP_EULA", g_helpPanel); }, [this] { Click("ID_EULA_DONE", g_licensePanel); }},
        {"about", &g_aboutPanel, none, [this] { Click("ID_HELP_ABOUT", g_helpPanel); },
         [this] { Click("ID_EULA_DONE", g_aboutPanel); }},
        {"easy create", &g_easyPanel,
         [this] {
             Click("ID_DONE", g_helpPanel);
             Click("ID_CREATE", g_dialogPanel);
         },
         [this] { Click("ID_CREATE_MODE", g_createPanel); }, [this] { Click("ID_CREATE_MODE", g_easyPanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        c.reach();
        wxPanel* page = *c.slot;
        std::map<const wxWindow*, Place> first;
        for (int showing = 0; showing < kShowings; ++showing) {
            SCOPED_TRACE("showing " + std::to_string(showing + 1));
            c.open();
            LetItSettle();
            ASSERT_TRUE(page->IsShown());
            std::map<const wxWindow*, Place> places;
            CollectPlaces(page, page, places);
            ExpectNothingCoveredOrCut(page);
            if (showing == 0) {
                first = places;
            } else {
                std::string moved;
                for (const auto& [control, place] : places)
                    if (!(place == first[control]))
                        moved += "\n  " + NameOf(control) + ": " + Describe(first[control].rect) + " then " +
                                 Describe(place.rect);
                EXPECT_TRUE(moved.empty()) << "controls that moved or changed size:" << moved;
            }
            c.back();
            LetItSettle();
        }
    }
}

// The camera panel's controls in the order the page holds them, each with its place.
std::vector<std::pair<std::string, Place>> CameraPlaces()
{
    std::map<const wxWindow*, Place> byWindow;
    CollectPlaces(g_cameraPanel, g_cameraPanel, byWindow);
    std::vector<std::pair<std::string, Place>> places;
    std::function<void(const wxWindow*)> walk = [&](const wxWindow* window) {
        for (const wxWindow* child : window->GetChildren()) {
            places.emplace_back(NameOf(child), byWindow[child]);
            walk(child);
        }
    };
    walk(g_cameraPanel);
    return places;
}

wxRect PlaceOf(const char* name) { return RectOnPage(FindControl<wxWindow>(name), g_cameraPanel); }

// The box of the page's camera settings, in page coordinates.
wxRect CameraBox()
{
    for (const wxWindow* child : g_cameraPanel->GetChildren())
        if (dynamic_cast<const wxStaticBox*>(child) && child->GetLabel() == "Camera")
            return RectOnPage(child, g_cameraPanel);
    return wxRect();
}

constexpr int kRtspInput = 0;
constexpr int kAxisInput = 1;

// The cameras of tests/walls/camera-layouts.ini, attached as the panel's add
// button attaches them: an RTSP camera to one input, an Axis camera that
// logs in to the other.
void AttachCameras()
{
    CameraRecord rtsp;
    std::memset(&rtsp, 0, sizeof rtsp);
    rtsp.type = CAMERA_RTSP;
    std::strcpy(rtsp.rtsp, "rtsp://10.20.0.40/stream1");
    rtsp.format = FORMAT_H264;
    ASSERT_TRUE(g_vwAPI->AttachCameraEx(kRtspInput, &rtsp));
    CameraRecord axis;
    std::memset(&axis, 0, sizeof axis);
    axis.type = CAMERA_AXIS;
    axis.ip = 0x150AA8C0;  // 192.168.10.21
    axis.port = 554;
    axis.format = FORMAT_H264;
    axis.protocol = 369;
    std::strcpy(axis.user, "viewer");
    std::strcpy(axis.password, "wall-secret-17");
    ASSERT_TRUE(g_vwAPI->AttachCameraEx(kAxisInput, &axis));
}

// The stream menu's "IP Decoder Configuration" for an input of tests/walls/camera-layouts.ini.
void ShowCameraOf(int input)
{
    GetStreamMenuActions()->ShowDecoderConfiguration(input, g_vwAPI->GetStreamRecord(input), DecoderTexts{});
}

const char* const kLoginRows[] = {"ID_TEXT_CHANNEL",  "ID_CAMERA_CHANNEL", "ID_TEXT_PORT",     "ID_CAMERA_PORT",
                                  "ID_TEXT_USERNAME", "ID_USERNAME",       "ID_TEXT_PASSWORD", "ID_PASSWORD"};

TEST_F(PanelShowingsTest, TheCameraRowsComeBackWhereTheFirstLayoutPutsThemAfterTheRtspLayout)
{
    // Where the rows stand when the panel is first shown with a camera that logs in.
    ASSERT_TRUE(StartOnWall("camera-layouts.ini"));
    ASSERT_NO_FATAL_FAILURE(AttachCameras());
    ShowCameraOf(kAxisInput);
    ASSERT_EQ(ControlText("ID_USERNAME"), "viewer");
    LetItSettle();
    const std::vector<std::pair<std::string, Place>> first = CameraPlaces();
    const wxRect port = PlaceOf("ID_CAMERA_PORT"), address = PlaceOf("ID_CAMERA_IP");
    for (const char* field : {"ID_USERNAME", "ID_PASSWORD"})
        EXPECT_TRUE(CameraBox().Contains(PlaceOf(field))) << field << " lies outside the camera box";
    EXPECT_EQ(address.height, port.height);
    Stop();

    struct Way {
        const char* name;
        std::function<void()> toLogin;
    };
    const Way ways[] = {
        {"Axis chosen by hand",
         [this] {
             Choose("ID_CAMERA_MANUFACTURER", FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->FindString("Axis"));
         }},
        {"an Axis input's decoder configuration", [] { ShowCameraOf(kAxisInput); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(StartOnWall("camera-layouts.ini"));
        ASSERT_NO_FATAL_FAILURE(AttachCameras());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            // The RTSP layout: the login rows hidden, the address as long as
            // address and port were, every other control in its place.
            ShowCameraOf(kRtspInput);
            LetItSettle();
            EXPECT_EQ(ControlText("ID_TEXT_IPADDRESS"), "RTSP Cmd: ");
            std::set<std::string> rows;
            for (const char* name : kLoginRows) {
                EXPECT_FALSE(FindControl<wxWindow>(name)->IsShown()) << name;
                rows.insert(NameOf(FindControl<wxWindow>(name)));
            }
            EXPECT_EQ(PlaceOf("ID_CAMERA_IP"),
                      wxRect(address.GetLeftTop(), wxPoint(port.GetRight(), address.GetBottom())));
            rows.insert(NameOf(FindControl<wxWindow>("ID_CAMERA_IP")));
            rows.insert(NameOf(FindControl<wxWindow>("ID_TEXT_IPADDRESS")));
            const std::vector<std::pair<std::string, Place>> rtsp = CameraPlaces();
            ASSERT_EQ(rtsp.size(), first.size());
            for (std::size_t i = 0; i < first.size(); ++i) {
                if (rows.count(first[i].first))
                    continue;
                EXPECT_EQ(Describe(rtsp[i].second.rect), Describe(first[i].second.rect)) << first[i].first;
            }

            way.toLogin();
            LetItSettle();
            EXPECT_EQ(ControlText("ID_TEXT_IPADDRESS"), "IP Address:");
            const std::vector<std::pair<std::string, Place>> login = CameraPlaces();
            ASSERT_EQ(login.size(), first.size());
            for (std::size_t i = 0; i < first.size(); ++i) {
                EXPECT_EQ(login[i].first, first[i].first);
                EXPECT_EQ(Describe(login[i].second.rect), Describe(first[i].second.rect)) << first[i].first;
                EXPECT_EQ(login[i].second.shown, first[i].second.shown) << first[i].first;
            }
        }
        Stop();
    }
}

}  // namespace
