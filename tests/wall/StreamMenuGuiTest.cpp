// The stream window's menu on the simulated wall: its items, the advanced
// settings of the window's input, a still of the input saved as a BMP file
// and opened, the IP decoder's information with the camera panel, and a menu
// whose window has gone; the menu's requests to the main window, in order, with
// the menu alone.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "tests/support/FakeOpener.h"
#include "wall/StreamFrame.h"
#include "wall/StreamMenu.h"
#include "wall/StreamMenuActions.h"
#include "wall/StreamWindows.h"
#include "wall/UiTexts.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"
#include "wallsim/TestPattern.h"

namespace fs = std::filesystem;

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
// Input 0 graphics (id 101); 2 IP with a camera (decoder SMD-317 2.4.118 at
// 10.0.2.31); 3 IP ready without a camera; 4 IP without signal; board 2 dynamic.
const char kWall[] = "advanced-camera.ini";

std::vector<std::string> ItemTexts(const wxMenu& menu)
{
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
        texts.push_back(item->GetItemLabelText().utf8_string());
    return texts;
}

// Sends the item's command to the menu, as choosing it does.
void Command(StreamMenu& menu, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&menu);
    menu.ProcessEvent(event);
    PumpEvents();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Closes a window while a message box is open, as a remote client's close would.
class CloseWhileOpen : public wxModalDialogHook {
public:
    explicit CloseWhileOpen(wxWindow* window) : m_window(window) { Register(); }
    ~CloseWhileOpen() override { Unregister(); }

protected:
    int Enter(wxDialog*) override
    {
        if (m_window)
            m_window->Close(true);
        PumpEvents();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxWeakRef<wxWindow> m_window;
};

StreamFrame* Open(std::uint32_t input)
{
    StreamFrame* frame = OpenStreamWindow(PlacedWindowSpec(input, wxPoint(0, 0), wxSize(320, 240)));
    PumpEvents();
    return frame;
}

// The files opened so far, once count of them have arrived.
std::vector<std::string> OpenedFiles(const std::string& record, std::size_t count)
{
    std::vector<std::string> lines;
    PumpUntil(
        [&] {
            lines.clear();
            std::istringstream text(ReadText(record));
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
            return lines.size() >= count;
        },
        std::chrono::milliseconds(count == 0 ? 300 : 3000));
    return lines;
}

class StreamMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        Options options;
        options.wall = kWall;
        options.userRegistry = kNormalForm;
        ASSERT_TRUE(Start(options));
        PutFakeOpenerFirst(m_path, TestFile("bin"), Record());
    }
    std::string Record() const { return TestFile("xdg-open.record"); }
    std::string ImagePath(int input) const
    {
        wxFileName path = g_mainFrame->GetImagesDir();
        path.SetFullName(wxString::Format("Stream%d.bmp", input));
        return path.GetFullPath().utf8_string();
    }
    std::vector<std::string> Opened(std::size_t count) const { return OpenedFiles(Record(), count); }

    EnvironmentGuard m_path;
};

// The menu alone over a stream window, with the texts its boxes read and the
// main window's part recorded (RecordedActions).
class StreamMenuAloneTest : public PanelPageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start(kWall, {}));
        PutFakeOpenerFirst(m_path, TestFile("bin"), Record());
    }
    std::string Record() const { return TestFile("xdg-open.record"); }
    std::vector<std::string> Opened(std::size_t count) const { return OpenedFiles(Record(), count); }

    EnvironmentGuard m_path;
};

TEST_F(StreamMenuTest, DecoderItemOnlyForAReadyIpInput)
{
    const std::vector<std::string> two = {"Advanced Options", "Capture image to file"};
    const std::vector<std::string> three = {"Advanced Options", "Capture image to file", "IP Decoder Configuration"};
    const std::pair<std::uint32_t, std::vector<std::string>> cases[] = {{0, two}, {2, three}, {3, three}, {4, two}};
    for (const auto& c : cases) {
        StreamMenu menu(Open(c.first));
        menu.AppendItems();
        EXPECT_EQ(ItemTexts(menu), c.second) << "input " << c.first;
        for (std::size_t i = 0; i < c.second.size(); ++i)
            EXPECT_EQ(menu.GetMenuItems()[i]->GetId(), static_cast<int>(i));
    }
}

TEST_F(StreamMenuTest, AdvancedOptionsOpensThePanelForTheWindowsInput)
{
    g_vwAPI->SetStreamDescription(3, "Lobby camera");
    StreamMenu menu(Open(3));
    menu.AppendItems();
    Command(menu, STREAMMENU_ADVANCED);
    EXPECT_TRUE(g_advancedPanel->IsShown());
    EXPECT_FALSE(g_dialogPanel->IsShown());
    EXPECT_EQ(ControlText("ID_ADV_INPUT"), "3");
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUT"), 3);
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUTEASY"), 3);
    EXPECT_EQ(ControlText("ID_DESC"), "Lobby camera");
    EXPECT_EQ(g_mainFrame->GetDefaultItem(), g_advancedPanel->FindWindow(XRCID("ID_APPLY_ADV")));
}

// Every way the program chooses the create panel's input without the
// operator's choice (which sends no selection event) leaves the normal form as
// choosing that input by hand does: its description, its region ranges with
// the typed region held within them, its timings button. Otherwise "Set" stores
// one input's text on another and "Add" asks for a region outside the input.
TEST_F(StreamMenuTest, InputChosenWithoutTheOperatorShowsItsOwnDescriptionRangesAndTimings)
{
    const char* const regionSpins[] = {"ID_CREATE_REGION_LEFT", "ID_CREATE_REGION_TOP", "ID_CREATE_REGION_RIGHT",
                                       "ID_CREATE_REGION_BOTTOM"};
    const auto menuCommand = [](std::uint32_t input, int id) {
        StreamMenu menu(Open(input));
        menu.AppendItems();
        Command(menu, id);
    };
    const StreamRecord input0 = g_vwAPI->m_streams[0];
    struct Case {
        const char* path;
        int before;  // chosen by hand, then the region and the description typed
        std::vector<int> typedRegion;
        const char* typedDescription;  // nullptr: the stored one as shown
        std::function<void()> choose;
        int after;
        std::string description;  // shown, and what "Set" then stores on that input
        std::vector<int> maxima;
        std::vector<int> region;
        bool timings;
    };
    // advanced-camera.ini: input 0 graphics 1920 x 1080; 1 video 720 x 288; 3 IP
    // 704 x 576, ready; 5 graphics 1600 x 1200.
    const Case cases[] = {
        {"\"Advanced Options\" of a video input after a larger graphics input",
         0,
         {100, 50, 1500, 1000},
         nullptr,
         [&] { menuCommand(1, STREAMMENU_ADVANCED); },
         1,
         "Lobby",
         {720, 288, 720, 288},
         {100, 50, 720, 288},
         false},
        {"\"Advanced Options\" of a graphics input after a video input",
         1,
         {10, 20, 700, 280},
         nullptr,
         [&] { menuCommand(5, STREAMMENU_ADVANCED); },
         5,
         "Annex",
         {1600, 1200, 1600, 1200},
         {10, 20, 700, 280},
         true},
        {"\"IP Decoder Configuration\" after a graphics input",
         0,
         {100, 50, 1500, 1000},
         nullptr,
         [&] { menuCommand(3, STREAMMENU_IP_DECODER); },
         3,
         "Yard",
         {704, 576, 704, 576},
         {100, 50, 704, 576},
         false},
        {"the advanced panel's Done, back to the input it shows",
         1,
         {10, 20, 700, 280},
         nullptr,
         [this] {
             g_mainFrame->ShowAdvancedSettings(0, false);
             Click("ID_DONE_ADV", g_advancedPanel);
         },
         0,
         "Studio",
         {1920, 1080, 1920, 1080},
         {10, 20, 700, 280},
         true},
        {"a layout restored with a new description of the chosen input",
         1,
         {10, 20, 30, 40},
         nullptr,
         [] {
             g_vwAPI->SetStreamDescription(1, "Restored");
             g_mainFrame->RefreshInputList(false);
         },
         1,
         "Restored",
         {720, 288, 720, 288},
         {10, 20, 30, 40},
         false},
        {"a new signal size of the chosen input",
         0,
         {100, 50, 1500, 1000},
         nullptr,
         [] {
             g_vwAPI->m_streams[0].width = 1280;
             g_vwAPI->m_streams[0].height = 720;
             g_mainFrame->RefreshInputList(true);
         },
         0,
         "Studio",
         {1280, 720, 1280, 720},
         {100, 50, 1280, 720},
         true},
        // The store did not change: the text the operator is typing stays.
        {"a streams refresh while a description is typed",
         0,
         {1, 2, 3, 4},
         "Typing",
         [] { g_mainFrame->RefreshInputList(true); },
         0,
         "Typing",
         {1920, 1080, 1920, 1080},
         {1, 2, 3, 4},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        g_vwAPI->m_streams[0] = input0;
        const std::pair<int, const char*> stored[] = {{0, "Studio"}, {1, "Lobby"}, {3, "Yard"}, {5, "Annex"}};
        for (const auto& [input, text] : stored)
            g_vwAPI->SetStreamDescription(input, text);
        for (wxWindow* page : {g_advancedPanel, g_cameraPanel, g_createPanel, g_easyPanel})
            page->Hide();
        g_dialogPanel->Show();
        Click("ID_CREATE", g_dialogPanel);
        Choose("ID_CREATE_INPUT", c.before);
        for (std::size_t i = 0; i < 4; ++i)
            FindControl<wxSpinCtrl>(regionSpins[i])->SetValue(c.typedRegion[i]);
        if (c.typedDescription)
            SetControlText("ID_DESC", c.typedDescription);
        const std::string beforeText = g_vwAPI->GetStreamDescription(c.before);

        c.choose();
        EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUT"), c.after);
        EXPECT_EQ(ControlText("ID_DESC"), c.description);
        std::vector<int> maxima, region;
        for (const char* name : regionSpins) {
            const wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name);
            EXPECT_EQ(spin->GetMin(), 0) << name;
            maxima.push_back(spin->GetMax());
            region.push_back(spin->GetValue());
        }
        EXPECT_EQ(maxima, c.maxima);
        EXPECT_EQ(region, c.region);
        EXPECT_EQ(IsControlEnabled("ID_CREATE_TIMINGS"), c.timings);

        Click("ID_SETDESC", g_createPanel);
        EXPECT_EQ(g_vwAPI->GetStreamDescription(c.after), c.description);
        if (c.before != c.after) {
            EXPECT_EQ(g_vwAPI->GetStreamDescription(c.before), beforeText);
        }
        // "Add" asks for the region within the input.
        const std::size_t mark = Mark();
        Click("ID_CREATE_ADD", g_createPanel);
        const std::vector<LoggedCall> attached = CallsNamed(CallsFrom(mark), "AttachStreamRegion");
        const std::string asked = std::to_string(c.region[0]) + "," + std::to_string(c.region[1]) + "," +
                                  std::to_string(c.region[2]) + "," + std::to_string(c.region[3]);
        EXPECT_EQ(attached.size(), 1u);
        for (const LoggedCall& call : attached)
            EXPECT_EQ(call.Arg("region"), asked);
        CloseAllStreamWindows();
        PumpEvents();
    }
    g_vwAPI->m_streams[0] = input0;
}

TEST_F(StreamMenuTest, CaptureSavesTheSurfacesPixelsAndOpensTheFile)
{
    StreamMenu menu(Open(0));
    menu.AppendItems();
    ASSERT_FALSE(fs::exists(g_mainFrame->GetImagesDir().GetPath().utf8_string()));
    Command(menu, STREAMMENU_CAPTURE);
    const std::string path = ImagePath(0);
    EXPECT_EQ(Opened(1), std::vector<std::string>{path});
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP));
    ASSERT_EQ(image.GetWidth(), 320);
    ASSERT_EQ(image.GetHeight(), 240);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const PatternColour want = TestPatternPixel(101, 320, 240, x, y);
            if (image.GetRed(x, y) != want.r || image.GetGreen(x, y) != want.g || image.GetBlue(x, y) != want.b)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    const std::vector<LoggedCall> unlocks = CallsNamed(Log(), "UnlockPreviewSurface");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].Num("id"), 101);

    // The second capture overwrites the first one's file.
    fs::resize_file(path, 10);
    Command(menu, STREAMMENU_CAPTURE);
    EXPECT_EQ(Opened(2), (std::vector<std::string>{path, path}));
    EXPECT_GT(fs::file_size(path), 320u * 240u * 3u);
}

// The program's own log target while it lives: what is logged shows as a box
// at the next idle (the tests' main logs to standard error instead).
class LogBoxes {
public:
    LogBoxes() : m_previous(wxLog::SetActiveTarget(new wxLogGui)) {}
    ~LogBoxes() { delete wxLog::SetActiveTarget(m_previous); }
    LogBoxes(const LogBoxes&) = delete;
    LogBoxes& operator=(const LogBoxes&) = delete;

private:
    wxLog* m_previous;
};

TEST_F(StreamMenuTest, CaptureThatCannotBeWrittenOpensNothing)
{
    const LogBoxes boxes;
    StreamMenu menu(Open(0));
    menu.AppendItems();
    const std::string images = g_mainFrame->GetImagesDir().GetPath().utf8_string();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a surface without pixels", [] { g_vwAPI->m_previewWidth = 0; }, [] { g_vwAPI->m_previewWidth = 320; }},
        {"a count smaller than the surface", [&] { sim.force_result("LockPreviewSurface", 320 * 240 * 4 - 1); },
         [&] { sim.clear_forced_result("LockPreviewSurface"); }},
        {"a lock that fails", [&] { sim.force_result("LockPreviewSurface", 0); },
         [&] { sim.clear_forced_result("LockPreviewSurface"); }},
        {"a file that cannot be written", [&] { fs::create_directories(ImagePath(0)); },
         [&] { fs::remove(ImagePath(0)); }},
        {"an images folder that cannot be made",
         [&] {
             fs::remove_all(images);
             fs::create_directories(fs::path(images).parent_path());
             std::ofstream(images) << "not a folder";
         },
         [&] { fs::remove(images); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        Command(menu, STREAMMENU_CAPTURE);
        EXPECT_TRUE(Opened(0).empty()) << c.what;
        EXPECT_FALSE(fs::is_regular_file(ImagePath(0))) << c.what;
        PumpEvents();  // the idle that would show what was logged
        EXPECT_TRUE(modals.shown.empty()) << c.what << ": " << (modals.shown.empty() ? "" : modals.shown[0].message);
        modals.shown.clear();
        c.undo();
    }
}

TEST_F(StreamMenuTest, DecoderInformationWithTheConnectedCamera)
{
    StreamFrame* frame = Open(2);
    CameraRecord camera;
    std::memset(&camera, 0, sizeof camera);
    camera.type = 12;  // Mavix
    const unsigned char ip[4] = {192, 168, 1, 20};
    std::memcpy(&camera.ip, ip, 4);
    camera.port = 8080;
    camera.channel = 2;
    camera.width = 1280;
    camera.height = 720;
    g_vwAPI->m_streamStates[2].camera = camera;
    StreamMenu menu(frame);
    menu.AppendItems();
    Command(menu, STREAMMENU_IP_DECODER);
    EXPECT_TRUE(g_cameraPanel->IsShown());
    EXPECT_FALSE(g_dialogPanel->IsShown());
    EXPECT_EQ(g_mainFrame->GetDefaultItem(), g_cameraPanel->FindWindow(XRCID("ID_CAMERA_ENABLE")));
    EXPECT_EQ(ControlText("ID_CAMERA_SMDIP"), "10.0.2.31");
    EXPECT_EQ(ControlText("ID_CAMERA_SMDVER"), "2.4.118");
    EXPECT_EQ(ControlText("ID_CAMERA_SMDSN"), "SMD-317");
    EXPECT_EQ(ControlText("ID_CURRENT"), "2");
    EXPECT_EQ(ChoiceSelection("ID_CAMERA_MODE"), IP_MODE_DYNAMIC);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_INPUT"), (std::vector<std::string>{"2", "3 - camera inactive", "4 - inactive"}));
    EXPECT_EQ(ChoiceSelection("ID_CAMERA_INPUT"), 0);
    EXPECT_EQ(ControlText("ID_CAMERA_IP"), "192.168.1.20");
    EXPECT_EQ(ControlText("ID_CAMERA_PORT"), "8080");
    EXPECT_EQ(ControlText("ID_CAMERA_CHANNEL"), "2");
    EXPECT_EQ(ControlText("ID_CAMERA_RES"), "1280 x 720");
    EXPECT_EQ(ControlText("ID_CAMERA_MANUFACTURER").empty(), true);  // a choice, not a text
    EXPECT_EQ(FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->GetStringSelection(), "Mavix");
    EXPECT_TRUE(IsControlEnabled("ID_CAMERA_CHANNEL"));
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUT"), 2);
    const std::vector<LoggedCall> smd = CallsNamed(Log(), "GetSMD");
    ASSERT_EQ(smd.size(), 1u);
    EXPECT_EQ(smd[0].Num("id"), 317);
}

TEST_F(StreamMenuTest, DecoderInformationWithoutACameraAndWhenTheDecoderIsSilent)
{
    SetControlText("ID_CAMERA_IP", "left over");
    SetControlText("ID_CAMERA_PORT", "99");
    StreamMenu menu(Open(3));
    menu.AppendItems();
    Command(menu, STREAMMENU_IP_DECODER);
    EXPECT_TRUE(g_cameraPanel->IsShown());
    EXPECT_EQ(ControlText("ID_CAMERA_SMDSN"), "SMD-318");
    EXPECT_EQ(ControlText("ID_CAMERA_RES"), "N/A");
    EXPECT_EQ(ControlText("ID_CAMERA_IP"), "");
    EXPECT_EQ(ControlText("ID_CAMERA_PORT"), "");
    EXPECT_EQ(ChoiceSelection("ID_CAMERA_INPUT"), 1);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_INPUT")[1], "3 - camera inactive");
    EXPECT_TRUE(modals.shown.empty());

    // The decoder does not answer: a box, and the panels stay as they were.
    g_cameraPanel->Hide();
    g_dialogPanel->Show();
    sim.force_result("GetSMD", 0);
    Command(menu, STREAMMENU_IP_DECODER);
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].message, StringLabel("ID_STRING_SMD_ERROR").utf8_string());
    EXPECT_EQ(modals.shown[0].caption, StringLabel("ID_STRING_ERROR").utf8_string());
    EXPECT_FALSE(g_cameraPanel->IsShown());
    EXPECT_TRUE(g_dialogPanel->IsShown());
}

// Records, in order, what the menu asks of the main window, and does nothing else.
class RecordedActions : public StreamMenuActions {
public:
    explicit RecordedActions(wxFileName images) : m_images(std::move(images)), m_previous(GetStreamMenuActions())
    {
        SetStreamMenuActions(this);
    }
    ~RecordedActions() override { SetStreamMenuActions(m_previous); }

    wxWindow* MainWindow() override { return Record("MainWindow", nullptr); }
    wxWindow* AdvancedPage() override { return Record("AdvancedPage", nullptr); }
    wxWindow* CameraPage() override { return Record("CameraPage", nullptr); }
    void SelectInput(int input) override { calls.push_back("SelectInput " + std::to_string(input)); }
    void ShowAdvancedSettings(unsigned input) override
    {
        calls.push_back("ShowAdvancedSettings " + std::to_string(input));
    }
    wxFileName ImagesDir() override { return Record("ImagesDir", m_images); }
    void ShowDecoderConfiguration(int input, const StreamRecord& record, const DecoderTexts& texts) override
    {
        calls.push_back("ShowDecoderConfiguration " + std::to_string(input) + " id " + std::to_string(record.id) + " " +
                        texts.serial + " " + texts.address);
    }

    std::vector<std::string> calls;

private:
    template <class T>
    T Record(const char* call, T result)
    {
        calls.push_back(call);
        return result;
    }
    wxFileName m_images;
    StreamMenuActions* m_previous;
};

TEST_F(StreamMenuAloneTest, EachCommandAsksTheMainWindowInItsOrder)
{
    wxFileName images = wxFileName::DirName(wxString::FromUTF8(TestFile("stills")));
    struct Case {
        std::uint32_t input;
        int command;
        bool silentDecoder;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {3, STREAMMENU_ADVANCED, false, {"AdvancedPage", "SelectInput 3", "ShowAdvancedSettings 3"}},
        {0, STREAMMENU_CAPTURE, false, {"ImagesDir"}},
        {2,
         STREAMMENU_IP_DECODER,
         false,
         {"CameraPage", "SelectInput 2", "ShowDecoderConfiguration 2 id 317 SMD-317 10.0.2.31"}},
        // Not an IP input: the page and the input are prepared, nothing shown.
        {0, STREAMMENU_IP_DECODER, false, {"CameraPage", "SelectInput 0"}},
        // The decoder does not answer: its box belongs to the main window.
        {3, STREAMMENU_IP_DECODER, true, {"CameraPage", "SelectInput 3", "MainWindow"}},
    };
    for (const Case& c : cases) {
        StreamMenu menu(Open(c.input));
        RecordedActions actions(images);
        if (c.silentDecoder)
            sim.force_result("GetSMD", 0);
        modals.shown.clear();
        Command(menu, c.command);
        sim.clear_forced_result("GetSMD");
        EXPECT_EQ(actions.calls, c.calls) << "input " << c.input << ", command " << c.command;
        EXPECT_EQ(modals.shown.size(), c.silentDecoder ? 1u : 0u) << "input " << c.input;
    }
    // The still went into the folder the main window named.
    images.SetFullName("Stream0.bmp");
    EXPECT_EQ(Opened(1), std::vector<std::string>{images.GetFullPath().utf8_string()});
}

TEST_F(StreamMenuTest, WithoutTheMainWindowsActionsTheMenuDoesNothing)
{
    StreamMenu menu(Open(2));
    menu.AppendItems();
    StreamMenuActions* installed = GetStreamMenuActions();
    ASSERT_NE(installed, nullptr);
    SetStreamMenuActions(nullptr);
    const std::size_t mark = Mark();
    for (int id : {STREAMMENU_ADVANCED, STREAMMENU_CAPTURE, STREAMMENU_IP_DECODER})
        Command(menu, id);
    SetStreamMenuActions(installed);
    EXPECT_TRUE(NamesFrom(mark).empty());
    EXPECT_TRUE(g_dialogPanel->IsShown());
    EXPECT_FALSE(g_advancedPanel->IsShown());
    EXPECT_FALSE(g_cameraPanel->IsShown());
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_TRUE(Opened(0).empty());
}

TEST_F(StreamMenuTest, MenuOfAWindowThatHasGoneDoesNothing)
{
    // Closed while its message box is open.
    StreamFrame* frame = Open(3);
    sim.force_result("GetSMD", 0);
    {
        StreamMenu menu(frame);
        menu.AppendItems();
        CloseWhileOpen closer(frame);
        Command(menu, STREAMMENU_IP_DECODER);
        EXPECT_TRUE(g_frameList.IsEmpty());
        // And every command after that.
        const std::size_t mark = Mark();
        g_dialogPanel->Show();
        for (int id : {STREAMMENU_ADVANCED, STREAMMENU_CAPTURE, STREAMMENU_IP_DECODER})
            Command(menu, id);
        EXPECT_TRUE(NamesFrom(mark).empty());
        EXPECT_TRUE(g_dialogPanel->IsShown());
        EXPECT_FALSE(g_advancedPanel->IsShown());
    }
    EXPECT_TRUE(Opened(0).empty());
}

}  // namespace
