// The advanced stream-settings panel alone on the simulated wall: what it
// shows of an input, what Apply, Reset and Done do and in which order the
// library hears of it, the spins that act at once and their queued refresh.
// With the whole program: Done back to the create form in use, the refill by
// the main window's input-list refresh, and a refresh queued past the close.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/AdvancedPanel.h"
#include "panels/ChoicePosition.h"
#include "panels/InputLabels.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/CustomEvents.h"
#include "wall/PanelPages.h"
#include "wallapi/VwApiLoader.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"
#include "wallsim/WallSimControl.h"

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
// Inputs: 0 interlaced graphics (board 0, two FPGAs), 1 interlaced video
// (board 1, no FPGA of its own), 2 IP with a camera, 3 IP ready without one,
// 4 IP without signal, 5 graphics on a board the table does not list.
const char kWall[] = "advanced-camera.ini";

std::string Text(const char* name) { return ControlText(name); }
bool Enabled(const char* name) { return IsControlEnabled(name); }

// The spin's own event, as a step of its arrows sends it.
void Step(const char* name, int value)
{
    wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name);
    ASSERT_NE(spin, nullptr) << name;
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->GetEventHandler()->ProcessEvent(event);
}

// Takes what the process writes on standard error while it lives, and writes
// it on again once finished.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(2);
        if (m_file && m_saved >= 0)
            dup2(fileno(m_file), 2);
    }
    ~StandardErrorCapture() { Finish(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Finish()
    {
        if (!m_file)
            return m_text;
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, 2);
            close(m_saved);
        }
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            m_text.append(buffer, got);
        std::fclose(m_file);
        m_file = nullptr;
        std::fputs(m_text.c_str(), stderr);
        return m_text;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
    std::string m_text;
};

LoggedCall LastSetStreamOf(const std::vector<LoggedCall>& calls)
{
    const std::vector<LoggedCall> sets = CallsNamed(calls, "SetStream");
    return sets.empty() ? LoggedCall() : sets.back();
}

class AdvancedPanelTest : public PanelPageTest {
protected:
    // The panel beside the main menu and both create forms, the normal one's
    // input choice filled as start-up fills it. The refreshes the panel
    // queues to the frame refill it, as the main window has them do.
    bool StartOn(const std::string& wall = kWall)
    {
        if (!Start(wall, {"tsDialogFunc", "CreateFunc", "EasyFunc", "AdvancedFunc"}))
            return false;
        menu = Page("tsDialogFunc");
        createForm = Page("CreateFunc");
        easyForm = Page("EasyFunc");
        advancedPage = Page("AdvancedFunc");
        auto* inputs = FindControl<wxChoice>("ID_CREATE_INPUT");
        for (unsigned i = 0; i < g_vwAPI->GetStreamCount(); ++i)
            inputs->Append(wxString::FromUTF8(FormatInputLabel(g_vwAPI, i)));
        panel = std::make_unique<AdvancedPanel>(
            advancedPage, Frame(), inputs, [inputs](int input) { SelectPosition(*inputs, input); }, otherPages);
        panel->InitFilterChoices();
        Frame()->Bind(wxEventTypeTag<wxInputEvent>(tsEVT_COLOR_CHANGED),
                      [this](wxInputEvent& event) { panel->FillColorFields(static_cast<unsigned>(event.m_input)); });
        Frame()->Bind(wxEventTypeTag<wxInputEvent>(tsEVT_CALIBRATION_CHANGED), [this](wxInputEvent& event) {
            panel->FillCalibrationFields(static_cast<unsigned>(event.m_input));
        });
        PumpEvents();
        return true;
    }
    // The create form's button for the input at that position.
    void Open(int input)
    {
        ShowCreateForm();
        SelectEntry("ID_CREATE_INPUT", input);
        OpenForChosen();
    }
    // The create form in view, as its button is pressed there.
    void ShowCreateForm()
    {
        createForm->Show();
        PumpEvents();
    }
    void OpenForChosen()
    {
        Run([this] { panel->OpenForChosenInput(); });
    }
    void Apply()
    {
        Run([this] { panel->Apply(); });
    }
    void Reset()
    {
        Run([this] { panel->Reset(); });
    }
    // Back to the normal create form, the form in use.
    void Done()
    {
        Run([this] { panel->Done(createForm); });
    }
    // A step of the spin's arrows: its value, then the panel's handler of it.
    void Step(const char* name, int value)
    {
        wxSpinCtrl* spin = FindControl<wxSpinCtrl>(name);
        ASSERT_NE(spin, nullptr) << name;
        spin->SetValue(value);
        const std::pair<const char*, AdvancedPanel::CalibrationSpin> calibration[] = {
            {"ID_ADV_CALWIDTH", AdvancedPanel::CAL_PLL_RATE},
            {"ID_ADV_CALPHASE", AdvancedPanel::CAL_PHASE},
            {"ID_ADV_CALH", AdvancedPanel::CAL_OFFSET_X},
            {"ID_ADV_CALV", AdvancedPanel::CAL_OFFSET_Y},
        };
        for (const auto& [spinName, row] : calibration)
            if (std::string(spinName) == name) {
                panel->OnCalibrationSpin(row, value);
                return;
            }
        panel->OnColorSpin();
    }
    LoggedCall LastSetStream(std::size_t mark) const { return LastSetStreamOf(CallsFrom(mark)); }

    wxPanel* menu = nullptr;
    wxPanel* createForm = nullptr;
    wxPanel* easyForm = nullptr;
    wxPanel* advancedPage = nullptr;
    const PageSet otherPages{&menu, &createForm, &easyForm};
    std::unique_ptr<AdvancedPanel> panel;
};

class AdvancedPanelWiringTest : public MainWindowTest {
protected:
    bool StartOn(bool easy = false)
    {
        Options options;
        options.wall = kWall;
        if (!easy)
            options.userRegistry = kNormalForm;
        return Start(options);
    }
    // The create panel's button for the input at that position.
    void Open(int input)
    {
        Click("ID_CREATE", g_dialogPanel);
        Choose("ID_CREATE_INPUT", input);
        Click("ID_CREATE_ADV", g_createPanel);
    }
};

TEST_F(AdvancedPanelTest, GraphicsInputShowsItsIdentityAndEverySetting)
{
    ASSERT_TRUE(StartOn());
    // A crop and a width-only prescale that are on, a decimation that was turned off.
    g_vwAPI->SetCrop(0, 100, 50, 900, 600);
    g_vwAPI->SetPrescaleNoApply(0, 960, 0);
    g_vwAPI->SetDecimationNoApply(0, 30);
    g_vwAPI->ClearDecimation(0);
    g_vwAPI->SetFiltering(0, FILTERING_BOTTOM_FIELD);
    g_vwAPI->SetRotation(0, ROTATION_180);
    g_vwAPI->SetColorDecimation(0, true);
    g_vwAPI->SetBrightness(0, 61);
    g_vwAPI->SetHue(0, -20);
    Open(0);

    EXPECT_TRUE(advancedPage->IsShown());
    EXPECT_FALSE(createForm->IsShown());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(Frame()->GetDefaultItem(), advancedPage->FindWindow(XRCID("ID_APPLY_ADV")));
    const std::pair<const char*, const char*> texts[] = {
        {"ID_ADV_INPUT", "0"},
        {"ID_ADV_BOARD", "0"},
        {"ID_ADV_WIDTH", "1920"},
        {"ID_ADV_HEIGHT", "1080"},
        {"ID_ADV_REFRESH", "60"},
        {"ID_ADV_SIZE", "3.96"},
        {"ID_ADV_SERIAL", "KSV-RGB-000117"},
        {"ID_ADV_FPGA1", "TQA-DVI4"},
        {"ID_ADV_VER1", "3.2"},
        {"ID_ADV_FPGA2", ""},
        {"ID_ADV_VER2", "4.1"},
        {"ID_ADV_DEC", "0"},
        {"ID_ADV_PREW", "960"},
        {"ID_ADV_PREH", "0"},
        {"ID_ADV_CLEFT", "100"},
        {"ID_ADV_CTOP", "50"},
        {"ID_ADV_CRIGHT", "900"},
        {"ID_ADV_CBOTTOM", "600"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Text(t.first), t.second) << t.first;
    EXPECT_EQ(ChoiceSelection("ID_ADV_FILTER"), 3);  // "Single Field: Bottom Field"
    EXPECT_EQ(ChoiceSelection("ID_ADV_ROTATION"), 2);
    EXPECT_EQ(ChoiceSelection("ID_ADV_DETECT"), 0);
    EXPECT_TRUE(CheckBoxValue("ID_ADV_COLORDEC"));
    EXPECT_EQ(SpinValue("ID_ADV_BRI"), 61);
    EXPECT_EQ(SpinValue("ID_ADV_CON"), 50);
    EXPECT_EQ(SpinValue("ID_ADV_HUE"), -20);
    EXPECT_EQ(SpinValue("ID_ADV_CALWIDTH"), 2200);
    EXPECT_EQ(SpinValue("ID_ADV_CALPHASE"), 12);
    EXPECT_EQ(SpinValue("ID_ADV_CALH"), 3);
    EXPECT_EQ(SpinValue("ID_ADV_CALV"), 4);
    for (const char* name : {"ID_APPLY_ADV", "ID_RESET_ADV", "ID_ADV_DEC", "ID_ADV_COLORDEC", "ID_ADV_FILTER",
                             "ID_ADV_CALWIDTH", "ID_ADV_CALPHASE", "ID_ADV_CALH", "ID_ADV_CALV"})
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_EQ(ChoiceEntries("ID_ADV_FILTER"), (std::vector<std::string>{"Bob", "Weave", "Single Field: Top Field",
                                                                        "Single Field: Bottom Field", "Adaptive"}));
}

TEST_F(AdvancedPanelTest, VideoIpAndUnlistedInputsShowWhatTheyHave)
{
    ASSERT_TRUE(StartOn());
    // A crop stored but off shows 0; so does the prescale.
    g_vwAPI->SetCrop(1, 10, 10, 200, 200);
    g_vwAPI->SetCrop(1, 0, 0, 0, 0);
    g_vwAPI->SetAutoDetection(1, true);
    g_vwAPI->GetStream(1);
    Open(1);
    EXPECT_EQ(Text("ID_ADV_SERIAL"), "KSV-VID-0003421X");
    // No FPGA of its own: the table's first one, and no second.
    EXPECT_EQ(Text("ID_ADV_FPGA1"), "TQA-DVI4");
    EXPECT_EQ(Text("ID_ADV_FPGA2"), "None");
    EXPECT_EQ(Text("ID_ADV_VER2"), "None");
    EXPECT_EQ(Text("ID_ADV_SIZE"), "0.79");
    EXPECT_EQ(Text("ID_ADV_CLEFT"), "0");
    EXPECT_EQ(Text("ID_ADV_CRIGHT"), "0");
    EXPECT_EQ(ChoiceSelection("ID_ADV_DETECT"), 1);
    EXPECT_TRUE(Enabled("ID_ADV_FILTER"));
    EXPECT_TRUE(Enabled("ID_ADV_DEC"));
    for (const char* name : {"ID_ADV_CALWIDTH", "ID_ADV_CALPHASE", "ID_ADV_CALH", "ID_ADV_CALV"})
        EXPECT_FALSE(Enabled(name)) << name;

    // An IP input: the filter only for a Mavix camera, decimation never.
    Done();
    Open(3);
    EXPECT_EQ(Text("ID_ADV_FPGA1"), "IP-TQN");
    EXPECT_EQ(Text("ID_ADV_VER1"), "1.4");
    EXPECT_FALSE(Enabled("ID_ADV_FILTER"));
    EXPECT_FALSE(Enabled("ID_ADV_DEC"));
    EXPECT_FALSE(Enabled("ID_ADV_COLORDEC"));
    EXPECT_FALSE(Enabled("ID_ADV_CALWIDTH"));
    g_vwAPI->m_streamStates[3].camera.type = 12;
    Done();
    Open(3);
    EXPECT_TRUE(Enabled("ID_ADV_FILTER"));  // progressive, yet the decoder deinterlaces

    // A board the table does not list: no serial, no FPGA of its own.
    Done();
    Open(5);
    EXPECT_EQ(Text("ID_ADV_BOARD"), "7");
    EXPECT_EQ(Text("ID_ADV_SERIAL"), "");
    EXPECT_EQ(Text("ID_ADV_FPGA2"), "None");
    EXPECT_FALSE(Enabled("ID_ADV_FILTER"));  // progressive
}

TEST_F(AdvancedPanelTest, NoInputChosenShowsMinusOneAndChangesNothing)
{
    ASSERT_TRUE(StartOn());
    ShowCreateForm();
    FindControl<wxChoice>("ID_CREATE_INPUT")->SetSelection(wxNOT_FOUND);
    OpenForChosen();
    EXPECT_EQ(Text("ID_ADV_INPUT"), "-1");
    EXPECT_EQ(Text("ID_ADV_WIDTH"), "0");
    EXPECT_EQ(Text("ID_ADV_SIZE"), "0.00");
    EXPECT_EQ(SpinValue("ID_ADV_BRI"), 50);
    EXPECT_EQ(SpinValue("ID_ADV_HUE"), 0);
    const std::size_t mark = Mark();
    Apply();
    Reset();
    Step("ID_ADV_BRI", 70);
    Step("ID_ADV_CALPHASE", 3);
    PumpEvents();
    for (const LoggedCall& call : CallsFrom(mark))
        EXPECT_EQ(call.name.rfind("Set", 0), std::string::npos) << call.line;
}

TEST_F(AdvancedPanelTest, ApplyHandsEverySettingOverInOneSetStreamThenCalibrates)
{
    ASSERT_TRUE(StartOn());
    Open(0);
    SetControlText("ID_ADV_CLEFT", "10");
    SetControlText("ID_ADV_CTOP", " 20");
    SetControlText("ID_ADV_CRIGHT", "970px");
    SetControlText("ID_ADV_CBOTTOM", "560");
    SetControlText("ID_ADV_DEC", "30");
    SetControlText("ID_ADV_PREW", "800");
    SetControlText("ID_ADV_PREH", "");
    SelectEntry("ID_ADV_FILTER", 4);  // Adaptive
    SetSpinValue("ID_ADV_BRI", 70);
    SetSpinValue("ID_ADV_CON", 40);
    SetSpinValue("ID_ADV_SAT", 30);
    SetSpinValue("ID_ADV_HUE", 15);
    SelectEntry("ID_ADV_ROTATION", 1);
    SetCheckBox("ID_ADV_COLORDEC", true);
    SelectEntry("ID_ADV_DETECT", 1);
    SetSpinValue("ID_ADV_CALWIDTH", 2100);
    SetSpinValue("ID_ADV_CALPHASE", 7);
    SetSpinValue("ID_ADV_CALH", -5);
    SetSpinValue("ID_ADV_CALV", 9);

    const std::size_t mark = Mark();
    Apply();
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetStream", "SetStreamAutoDetection", "SetStreamInputPLLRate",
                                                         "SetStreamInputPhaseAdjust", "SetStreamCaptureStartOffsets",
                                                         "GetStreamInputPLLRate", "GetStreamInputPhaseAdjust",
                                                         "GetStreamCaptureStartOffsets"}));
    const std::vector<LoggedCall> calls = CallsFrom(mark);
    const LoggedCall& set = calls[0];
    EXPECT_EQ(set.Num("id"), 101);
    EXPECT_EQ(set.Arg("crop"), "10,20,970,560") << set.line;
    EXPECT_EQ(set.Num("decimation"), 30);
    EXPECT_EQ(set.Num("prescaleWidth"), 800);
    EXPECT_EQ(set.Num("brightness"), 70);
    EXPECT_EQ(set.Num("contrast"), 40);
    EXPECT_EQ(set.Num("saturation"), 30);
    EXPECT_EQ(set.Num("hue"), 15);
    const std::uint32_t settings = static_cast<std::uint32_t>(set.Num("settings"));
    EXPECT_EQ(settings & (SETTING_CROP | SETTING_DECIMATION | SETTING_PRESCALE_X | SETTING_PRESCALE_Y |
                          SETTING_COLOR_DECIMATION | SETTING_ROTATE_MASK),
              SETTING_CROP | SETTING_DECIMATION | SETTING_PRESCALE_X | SETTING_COLOR_DECIMATION | SETTING_ROTATE_90);
    EXPECT_EQ(g_vwAPI->GetFiltering(0), FILTERING_ADAPTIVE);
    EXPECT_EQ(calls[1].Num("on"), 1);
    EXPECT_EQ(calls[2].Num("value"), 2100);
    EXPECT_EQ(calls[3].Num("value"), 7);
    EXPECT_EQ(calls[4].Num("x"), -5);
    EXPECT_EQ(calls[4].Num("y"), 9);
    // The read-back shows what the binding keeps.
    EXPECT_EQ(Text("ID_ADV_DEC"), "30");
    EXPECT_EQ(Text("ID_ADV_PREW"), "800");
    EXPECT_EQ(Text("ID_ADV_PREH"), "0");
    EXPECT_EQ(SpinValue("ID_ADV_CALWIDTH"), 2100);

    // Opening the panel again and applying leaves what is off, off.
    g_vwAPI->ClearDecimation(0);
    g_vwAPI->ClearPrescaleX(0);
    Done();
    OpenForChosen();
    const std::size_t again = Mark();
    Apply();
    const std::uint32_t after = static_cast<std::uint32_t>(LastSetStream(again).Num("settings"));
    EXPECT_EQ(after & (SETTING_DECIMATION | SETTING_PRESCALE_MASK), 0u);
}

TEST_F(AdvancedPanelTest, ApplyOnAnIpInputStillHandsOverTheDisabledFields)
{
    ASSERT_TRUE(StartOn());
    g_vwAPI->SetDecimationNoApply(3, 12);
    g_vwAPI->SetColorDecimation(3, true);
    Open(3);
    ASSERT_FALSE(Enabled("ID_ADV_DEC"));
    const std::size_t mark = Mark();
    Apply();
    // The calibration controls were disabled: no calibration is sent.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetStream", "SetStreamAutoDetection", "GetStreamInputPLLRate",
                                                         "GetStreamInputPhaseAdjust", "GetStreamCaptureStartOffsets"}));
    const LoggedCall set = LastSetStream(mark);
    EXPECT_EQ(set.Num("id"), 318);
    EXPECT_EQ(set.Num("decimation"), 12);
    EXPECT_NE(static_cast<std::uint32_t>(set.Num("settings")) & SETTING_COLOR_DECIMATION, 0u);
}

TEST_F(AdvancedPanelTest, SpinsActAtOnceAndTheQueuedRefreshRereads)
{
    ASSERT_TRUE(StartOn());
    Open(0);
    std::size_t mark = Mark();
    Step("ID_ADV_SAT", 20);
    // Sent at once with all four colours; the refresh waits for the event loop.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetStream"}));
    EXPECT_EQ(LastSetStream(mark).Num("saturation"), 20);
    EXPECT_EQ(LastSetStream(mark).Num("brightness"), 50);
    g_vwAPI->m_streams[0].brightness = 44;  // what the binding now says
    PumpEvents();
    EXPECT_EQ(SpinValue("ID_ADV_BRI"), 44);

    mark = Mark();
    Step("ID_ADV_CALH", 25);
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"GetStreamCaptureStartOffsets", "SetStreamCaptureStartOffsets"}));
    EXPECT_EQ(CallsFrom(mark)[1].Num("x"), 25);
    EXPECT_EQ(CallsFrom(mark)[1].Num("y"), 4);  // the vertical offset as the library had it
    // The library stops answering the PLL query: the refresh shows it.
    sim.force_result("GetStreamInputPLLRate", 0);
    PumpEvents();
    EXPECT_EQ(NamesFrom(mark).size(), 2u + 3u);
    EXPECT_EQ(SpinValue("ID_ADV_CALH"), 25);
    EXPECT_EQ(SpinValue("ID_ADV_CALWIDTH"), 0);
    EXPECT_FALSE(Enabled("ID_ADV_CALWIDTH"));

    mark = Mark();
    Step("ID_ADV_CALPHASE", 9);
    Step("ID_ADV_CALWIDTH", 2000);
    Step("ID_ADV_CALV", -2);
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"SetStreamInputPhaseAdjust", "SetStreamInputPLLRate",
                                        "GetStreamCaptureStartOffsets", "SetStreamCaptureStartOffsets"}));
    EXPECT_EQ(CallsFrom(mark)[3].Num("x"), 25);
    EXPECT_EQ(CallsFrom(mark)[3].Num("y"), -2);
}

TEST_F(AdvancedPanelTest, ResetTurnsDetectionOnAndRefills)
{
    ASSERT_TRUE(StartOn());
    g_vwAPI->SetBrightness(0, 80);
    Open(0);
    // Without windows only detection changes; the settings stay.
    std::size_t mark = Mark();
    Reset();
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "SetStream").size(), 0u);
    ASSERT_EQ(CallsNamed(CallsFrom(mark), "SetStreamAutoDetection").size(), 1u);
    EXPECT_EQ(SpinValue("ID_ADV_BRI"), 80);

    // Hidden, Apply and Reset do nothing.
    Done();
    mark = Mark();
    Apply();
    Reset();
    EXPECT_TRUE(NamesFrom(mark).empty());
}

TEST_F(AdvancedPanelWiringTest, DoneGoesBackToTheFormInUseWithTheInputChosen)
{
    ASSERT_TRUE(StartOn(true));
    FindControl<wxChoice>("ID_CREATE_INPUTEASY")->SetSelection(2);
    g_mainFrame->ShowAdvancedSettings(4, false);
    Click("ID_DONE_ADV", g_advancedPanel);
    EXPECT_FALSE(g_advancedPanel->IsShown());
    EXPECT_TRUE(g_easyPanel->IsShown());
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUT"), 4);
    EXPECT_EQ(ChoiceSelection("ID_CREATE_INPUTEASY"), 2);
    EXPECT_EQ(g_mainFrame->GetDefaultItem(), g_easyPanel->FindWindow(XRCID("ID_CREATE_ADD")));
    // The advanced button stands on the normal form only.
    EXPECT_EQ(g_easyPanel->FindWindow(XRCID("ID_CREATE_ADV")), nullptr);
}

TEST_F(AdvancedPanelWiringTest, InputListRefreshRefillsTheInputShownAndCanKeepDetection)
{
    ASSERT_TRUE(StartOn(true));
    FindControl<wxChoice>("ID_CREATE_INPUTEASY")->SetSelection(1);
    g_mainFrame->ShowAdvancedSettings(0, false);
    SelectEntry("ID_ADV_DETECT", 1);  // chosen, not applied
    g_vwAPI->m_streams[0].brightness = 33;
    g_mainFrame->RefreshInputList(true);
    EXPECT_EQ(Text("ID_ADV_INPUT"), "0");  // not the easy choice's input 1
    EXPECT_EQ(SpinValue("ID_ADV_BRI"), 33);
    EXPECT_EQ(ChoiceSelection("ID_ADV_DETECT"), 1);
    g_mainFrame->RefreshInputList(false);
    EXPECT_EQ(ChoiceSelection("ID_ADV_DETECT"), 0);
}

TEST_F(AdvancedPanelWiringTest, QueuedRefreshAfterTheCloseDoesNothing)
{
    ASSERT_TRUE(StartOn());
    Open(0);
    Step("ID_ADV_BRI", 60);
    Step("ID_ADV_CALPHASE", 5);
    CloseMainWindow();  // the queued refreshes arrive without a binding
    EXPECT_EQ(g_vwAPI, nullptr);
}

// Values the library reports beyond the spin controls' own ranges are shown as
// they are, and an Apply that changes only the crop hands every one of them
// back unchanged; a colour step sends the other colours as they came.
TEST_F(AdvancedPanelTest, ValuesBeyondTheSpinRangesGoBackAsTheyCame)
{
    ASSERT_TRUE(StartOn("calibration-beyond-ranges.ini"));
    struct Case {
        int input;
        std::int32_t pll, phase, x, y;
        std::int32_t brightness, contrast, saturation, hue;
    };
    const Case cases[] = {
        {0, 20000, 2000, 5000, -5000, 101, -1, 5000, 181},
        {1, INT32_MAX, -1, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 100000, -181},
    };
    // GTK reports through the structured log, which no log handler sees: what
    // it writes on standard error is read instead.
    StandardErrorCapture toolkitMessages;
    for (const Case& c : cases) {
        StreamRecord& record = g_vwAPI->m_streams[c.input];
        record.brightness = c.brightness;
        record.contrast = c.contrast;
        record.saturation = c.saturation;
        record.hue = c.hue;
        Open(c.input);
        PumpEvents(std::chrono::milliseconds(100));  // laid out and drawn with the values in view
        const std::pair<const char*, std::int32_t> shown[] = {
            {"ID_ADV_CALWIDTH", c.pll},   {"ID_ADV_CALPHASE", c.phase}, {"ID_ADV_CALH", c.x},
            {"ID_ADV_CALV", c.y},         {"ID_ADV_BRI", c.brightness}, {"ID_ADV_CON", c.contrast},
            {"ID_ADV_SAT", c.saturation}, {"ID_ADV_HUE", c.hue},
        };
        for (const auto& control : shown)
            EXPECT_EQ(SpinValue(control.first), control.second) << control.first << ", input " << c.input;

        SetControlText("ID_ADV_CLEFT", "10");
        SetControlText("ID_ADV_CTOP", "10");
        SetControlText("ID_ADV_CRIGHT", "500");
        SetControlText("ID_ADV_CBOTTOM", "400");
        std::size_t mark = Mark();
        Apply();
        const LoggedCall set = LastSetStream(mark);
        EXPECT_EQ(set.Arg("crop"), "10,10,500,400") << set.line;
        EXPECT_EQ(set.Num("brightness"), c.brightness) << set.line;
        EXPECT_EQ(set.Num("contrast"), c.contrast) << set.line;
        EXPECT_EQ(set.Num("saturation"), c.saturation) << set.line;
        EXPECT_EQ(set.Num("hue"), c.hue) << set.line;
        const std::vector<LoggedCall> pll = CallsNamed(CallsFrom(mark), "SetStreamInputPLLRate");
        const std::vector<LoggedCall> phase = CallsNamed(CallsFrom(mark), "SetStreamInputPhaseAdjust");
        const std::vector<LoggedCall> offsets = CallsNamed(CallsFrom(mark), "SetStreamCaptureStartOffsets");
        ASSERT_EQ(pll.size(), 1u);
        ASSERT_EQ(phase.size(), 1u);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_EQ(pll[0].Num("value"), c.pll) << "input " << c.input;
        EXPECT_EQ(phase[0].Num("value"), c.phase) << "input " << c.input;
        EXPECT_EQ(offsets[0].Num("x"), c.x) << "input " << c.input;
        EXPECT_EQ(offsets[0].Num("y"), c.y) << "input " << c.input;
        PumpEvents();
        for (const auto& control : shown)
            EXPECT_EQ(SpinValue(control.first), control.second) << control.first << " after Apply, input " << c.input;

        mark = Mark();
        Step("ID_ADV_SAT", 40);
        const LoggedCall step = LastSetStream(mark);
        EXPECT_EQ(step.Num("saturation"), 40) << step.line;
        EXPECT_EQ(step.Num("brightness"), c.brightness) << step.line;
        EXPECT_EQ(step.Num("contrast"), c.contrast) << step.line;
        EXPECT_EQ(step.Num("hue"), c.hue) << step.line;
        PumpEvents();
        Done();
    }
    const std::string messages = toolkitMessages.Finish();
    EXPECT_EQ(messages.find("Gtk-"), std::string::npos) << messages;

    // An input within the ranges gives the controls back the ranges they were made with.
    Open(2);
    wxSpinCtrl* pllSpin = FindControl<wxSpinCtrl>("ID_ADV_CALWIDTH");
    wxSpinCtrl* vertical = FindControl<wxSpinCtrl>("ID_ADV_CALV");
    ASSERT_TRUE(pllSpin && vertical);
    EXPECT_EQ(pllSpin->GetValue(), 1600);
    EXPECT_EQ(std::make_pair(pllSpin->GetMin(), pllSpin->GetMax()), std::make_pair(0, 16383));
    EXPECT_EQ(vertical->GetValue(), -4);
    EXPECT_EQ(std::make_pair(vertical->GetMin(), vertical->GetMax()), std::make_pair(-4095, 4095));
}

}  // namespace
