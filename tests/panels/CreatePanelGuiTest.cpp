// The create-window panel alone on the simulated wall, filled as start-up fills it:
// opening it in either form, the switch between the forms, choosing an input,
// adding one window (easy fractions, the size check of the normal form, the
// title and region), descriptions, the frame-rate and dynamic-prescale
// toggles, and closing every window at once.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "panels/CreatePanel.h"
#include "panels/InputLabels.h"
#include "platform/WindowGeometry.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/PanelPages.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

// tests/walls/create-panel.ini: a 1920 x 1080 desktop; input 0 is video, 720 x 288.
const char kSmallWall[] = "create-panel.ini";
// Both prescale bits must be set when a size is asked for, and neither when it is not.
constexpr std::uint32_t kPrescaleBits = SETTING_PRESCALE_X | SETTING_PRESCALE_Y;

wxSpinCtrl* Spin(const char* name) { return FindControl<wxSpinCtrl>(name); }
wxChoice* Choice(const char* name) { return FindControl<wxChoice>(name); }
wxTextCtrl* Description() { return FindControl<wxTextCtrl>("ID_DESC"); }

// The ASSERT here returns only from this helper, so the calling test goes on after reporting a
// missing spin.
void SetSpin(const char* name, int value)
{
    wxSpinCtrl* spin = Spin(name);
    ASSERT_NE(spin, nullptr) << name;
    spin->SetValue(value);
}

// Width, height, left and top of the normal form.
void Place(int left, int top, int width, int height)
{
    // The size spins start at 1: a 0 only reaches the handler with a wider range.
    for (const char* name : {"ID_CREATE_WIDTH", "ID_CREATE_HEIGHT"})
        Spin(name)->SetRange(0, Spin(name)->GetMax());
    SetSpin("ID_CREATE_WIDTH", width);
    SetSpin("ID_CREATE_HEIGHT", height);
    SetSpin("ID_CREATE_LEFT", left);
    SetSpin("ID_CREATE_TOP", top);
}

void SetRegion(int left, int top, int right, int bottom)
{
    SetSpin("ID_CREATE_REGION_LEFT", left);
    SetSpin("ID_CREATE_REGION_TOP", top);
    SetSpin("ID_CREATE_REGION_RIGHT", right);
    SetSpin("ID_CREATE_REGION_BOTTOM", bottom);
}

// The values are listed left, top, right, bottom, the same order that SetRegion takes.
std::vector<int> RegionValues()
{
    std::vector<int> values;
    for (const char* name :
         {"ID_CREATE_REGION_LEFT", "ID_CREATE_REGION_TOP", "ID_CREATE_REGION_RIGHT", "ID_CREATE_REGION_BOTTOM"})
        values.push_back(Spin(name)->GetValue());
    return values;
}

// The largest values of the region spins: left, top, right, bottom.
std::vector<int> RegionMaxima()
{
    std::vector<int> values;
    for (const char* name :
         {"ID_CREATE_REGION_LEFT", "ID_CREATE_REGION_TOP", "ID_CREATE_REGION_RIGHT", "ID_CREATE_REGION_BOTTOM"})
        values.push_back(Spin(name)->GetMax());
    return values;
}

// Returns the label at the given position of a choice as UTF-8 text.
std::string Entry(const char* choice, unsigned entry) { return Choice(choice)->GetString(entry).utf8_string(); }

// A missing description is read as empty text, so the tests compare with "" whether or not one was
// ever stored.
std::string StoredDescription(int input)
{
    const char* text = g_vwAPI->GetStreamDescription(input);
    return text ? text : "";
}

// A snapshot of the open windows in list order. Later changes to g_frameList do not touch it, so
// handles and weak references can be taken from it before windows close.
std::vector<StreamFrame*> OpenWindows()
{
    std::vector<StreamFrame*> windows;
    for (StreamFrame* frame : g_frameList)
        windows.push_back(frame);
    return windows;
}

// The pixels of the button's normal bitmap equal those of the picture file.
::testing::AssertionResult ShowsPicture(const char* button, const std::string& path)
{
    const wxBitmapButton* control = FindControl<wxBitmapButton>(button);
    if (!control)
        return ::testing::AssertionFailure() << button << " is missing";
    // Only the RGB bytes are compared, three per pixel, so any alpha channel plays no part. A
    // picture file that cannot be read makes the check fail.
    const wxImage shown = control->GetBitmapLabel().ConvertToImage();
    const wxImage expected(path, wxBITMAP_TYPE_PNG);
    if (!shown.IsOk() || !expected.IsOk())
        return ::testing::AssertionFailure() << "no picture to compare for " << button;
    if (shown.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure() << button << " shows a picture of another size";
    const std::size_t bytes = static_cast<std::size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
    if (!std::equal(shown.GetData(), shown.GetData() + bytes, expected.GetData()))
        return ::testing::AssertionFailure() << button << " does not show " << path;
    return ::testing::AssertionSuccess();
}

class CreatePanelTest : public PanelPageTest {
protected:
    // An empty wall name starts the default wall, whose inputs the test cases describe.
    bool StartNormal(const std::string& wall = "") { return StartIn(wall, false); }
    bool StartEasy(const std::string& wall = "") { return StartIn(wall, true); }
    // The panel over both forms with the main menu beside them, in the form
    // given and filled as start-up fills it. A switch of the form relabels the
    // panel's input choice, as the main window's refresh of the input lists does.
    bool StartIn(const std::string& wall, bool easy)
    {
        // The three pages are loaded together because the panel moves between the menu and its two
        // forms.
        if (!Start(wall, {"tsDialogFunc", "CreateFunc", "EasyFunc"}))
            return false;
        menu = Page("tsDialogFunc");
        normalForm = Page("CreateFunc");
        easyForm = Page("EasyFunc");
        panel = MakeCreatePanel(easy);
        return true;
    }
    void OpenPanel()
    {
        Run([this] { panel->Open(menu); });
    }
    // Back to the main menu, as the panel's Done button leads there.
    void LeavePanel()
    {
        Run([this] { SwitchPanel(CurrentPanel(), menu); });
    }
    // The form is picked from the panel's own mode, so after any number of switches LeavePanel
    // hides whichever form is shown.
    wxPanel* CurrentPanel() const { return panel->EasyMode() ? easyForm : normalForm; }
    void Add()
    {
        Run([this] { panel->AddWindow(); });
    }
    void SwitchForm()
    {
        Run([this] { panel->SwitchForm(); });
    }
    // A click on the check box, which flips it.
    void ClickRateBox()
    {
        wxCheckBox* box = FindControl<wxCheckBox>("ID_CREATE_RATE");
        ASSERT_NE(box, nullptr);
        // The box is flipped first, as a real click does before the handler runs. The rate test
        // shows that the handler's result does not depend on the box.
        box->SetValue(!box->GetValue());
        Run([this] { panel->ToggleRates(); });
    }
    // The last entry of g_frameList, which the tests treat as the window just added; null when no
    // window is open.
    StreamFrame* Newest() const { return g_frameList.IsEmpty() ? nullptr : g_frameList.GetLast()->GetData(); }
    // The search is limited to one page because ID_CREATE_ADD exists on both forms, and a
    // frame-wide search could return either button.
    wxWindow* PanelButton(wxPanel* page, const char* name) const { return page->FindWindow(XRCID(name)); }

    wxPanel* menu = nullptr;
    wxPanel* normalForm = nullptr;
    wxPanel* easyForm = nullptr;
    CreatePanel* panel = nullptr;
};

// --- opening the panel and switching its form ---

TEST_F(CreatePanelTest, EasyFormOpensWithTheFirstEntriesChosenAndItsOwnAddAsDefault)
{
    ASSERT_TRUE(StartEasy());
    // Non-first entries are chosen before opening, so the checks after Open prove that it resets
    // each choice to entry 0.
    Choice("ID_CREATE_PERFORMANCE")->SetSelection(3);
    Choice("ID_CREATE_QUALITY")->SetSelection(2);
    Choice("ID_CREATE_INPUTEASY")->SetSelection(4);

    OpenPanel();
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(easyForm->IsShown());
    EXPECT_FALSE(normalForm->IsShown());
    EXPECT_EQ(Choice("ID_CREATE_PERFORMANCE")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATE_QUALITY")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATE_INPUTEASY")->GetSelection(), 0);
    // "ID_CREATE_ADD" stands on both panels: Enter must press the shown one.
    EXPECT_EQ(Frame()->GetDefaultItem(), PanelButton(easyForm, "ID_CREATE_ADD"));
    // Opening the panel shows no message box.
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CreatePanelTest, NormalFormOpensWithDefaultsAndTheRegionOfInputZero)
{
    ASSERT_TRUE(StartNormal(kSmallWall));
    // Leave the panel as an earlier visit might have: input 7, other values everywhere.
    OpenPanel();
    // The panel is left as an earlier visit might leave it: input 7 chosen and every control
    // changed.
    ChooseInput(7);
    Place(50, 60, 800, 600);
    SetRegion(5, 6, 700, 500);
    Choice("ID_CREATEALL_GPU")->SetSelection(wxNOT_FOUND);
    Choice("ID_CREATEALL_BOARD")->SetSelection(2);
    Description()->SetValue("left over");
    ASSERT_TRUE(PanelButton(normalForm, "ID_CREATE_TIMINGS")->IsEnabled());
    // Input 0's description is stored while another input is shown, so the reopened panel must
    // read it fresh instead of keeping the field's text.
    g_vwAPI->SetStreamDescription(0, "Studio A");
    LeavePanel();

    OpenPanel();
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(normalForm->IsShown());
    EXPECT_FALSE(easyForm->IsShown());
    // On reopening, the normal form returns to a 400 x 300 window at 0, 0, with the region all
    // zeros.
    EXPECT_EQ(Spin("ID_CREATE_WIDTH")->GetValue(), 400);
    EXPECT_EQ(Spin("ID_CREATE_HEIGHT")->GetValue(), 300);
    EXPECT_EQ(Spin("ID_CREATE_LEFT")->GetValue(), 0);
    EXPECT_EQ(Spin("ID_CREATE_TOP")->GetValue(), 0);
    EXPECT_EQ(RegionValues(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(RegionMaxima(), (std::vector<int>{720, 288, 720, 288})) << "input 0 is 720 x 288";
    EXPECT_EQ(Choice("ID_CREATE_INPUT")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATEALL_GPU")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATEALL_BOARD")->GetSelection(), 0);
    EXPECT_FALSE(PanelButton(normalForm, "ID_CREATE_TIMINGS")->IsEnabled()) << "input 0 is a video input";
    EXPECT_EQ(Description()->GetValue(), "Studio A");
    EXPECT_EQ(Frame()->GetDefaultItem(), PanelButton(normalForm, "ID_CREATE_ADD"));
}

TEST_F(CreatePanelTest, SwitchingTheFormShowsTheTwinAndRelabelsOnlyItsInputChoice)
{
    ASSERT_TRUE(StartEasy());
    OpenPanel();
    Place(30, 40, 640, 480);
    SetRegion(1, 2, 3, 4);
    // Labels that only a refresh in the right form replaces.
    Choice("ID_CREATE_INPUT")->SetString(1, "stale");
    Choice("ID_CREATE_INPUTEASY")->SetString(1, "stale");
    Choice("ID_CREATE_INPUT")->SetSelection(3);
    Choice("ID_CREATE_PERFORMANCE")->SetSelection(3);
    Choice("ID_CREATE_QUALITY")->SetSelection(4);

    // Easy to normal: the normal choice is relabelled, and its input, performance and quality
    // selections return to entry 0.
    SwitchForm();
    EXPECT_FALSE(panel->EasyMode());
    EXPECT_TRUE(normalForm->IsShown());
    EXPECT_FALSE(easyForm->IsShown());
    EXPECT_EQ(Entry("ID_CREATE_INPUT", 1), FormatInputLabel(g_vwAPI, 1));
    EXPECT_EQ(Entry("ID_CREATE_INPUTEASY", 1), "stale");
    EXPECT_EQ(Choice("ID_CREATE_INPUT")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATE_PERFORMANCE")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATE_QUALITY")->GetSelection(), 0);
    EXPECT_EQ(Frame()->GetDefaultItem(), PanelButton(normalForm, "ID_CREATE_ADD"));

    // The stale label now sits in the normal choice, which must keep it when the panel switches
    // back to the easy form.
    Choice("ID_CREATE_INPUT")->SetString(2, "stale");
    Choice("ID_CREATE_INPUTEASY")->SetSelection(5);
    Choice("ID_CREATE_PERFORMANCE")->SetSelection(2);
    SwitchForm();
    EXPECT_TRUE(panel->EasyMode());
    EXPECT_TRUE(easyForm->IsShown());
    EXPECT_FALSE(normalForm->IsShown());
    EXPECT_EQ(Entry("ID_CREATE_INPUTEASY", 1), FormatInputLabel(g_vwAPI, 1));
    EXPECT_EQ(Entry("ID_CREATE_INPUT", 2), "stale");
    EXPECT_EQ(Choice("ID_CREATE_INPUTEASY")->GetSelection(), 0);
    EXPECT_EQ(Choice("ID_CREATE_PERFORMANCE")->GetSelection(), 0);
    EXPECT_EQ(Frame()->GetDefaultItem(), PanelButton(easyForm, "ID_CREATE_ADD"));

    // Both switches keep what the operator typed in the normal form.
    EXPECT_EQ(Spin("ID_CREATE_WIDTH")->GetValue(), 640);
    EXPECT_EQ(Spin("ID_CREATE_HEIGHT")->GetValue(), 480);
    EXPECT_EQ(Spin("ID_CREATE_LEFT")->GetValue(), 30);
    EXPECT_EQ(Spin("ID_CREATE_TOP")->GetValue(), 40);
    EXPECT_EQ(RegionValues(), (std::vector<int>{1, 2, 3, 4}));
}

// The switch chooses entry 0 from code, which sends no selection event: the
// normal form must still show input 0's own description, region ranges and
// timings button, or "Set" stores another input's description on input 0.
TEST_F(CreatePanelTest, BackInTheNormalFormTheControlsOfTheInputAreInputZerosAndSetKeepsItsDescription)
{
    // Each case starts a fresh panel. When chosenBefore is -1 there is a single switch, from easy
    // to normal. Otherwise the normal form goes to easy and back, after another input was chosen
    // and a region typed.
    struct Case {
        const char* name;
        const char* wall;
        bool startEasy;
        int chosenBefore;  // chosen in the normal form before the switches; -1 for none
        std::vector<int> typedRegion;
        std::vector<int> maxima;  // input 0's
        std::vector<int> region;  // the typed region, held within those
        bool timings;
    };
    const std::vector<Case> cases = {
        // create-panel.ini: input 0 video, 720 x 288; input 7 graphics, 1600 x 1200.
        {"video input 0 after a larger graphics input",
         kSmallWall,
         false,
         7,
         {100, 50, 1500, 1000},
         {720, 288, 720, 288},
         {100, 50, 720, 288},
         false},
        // Default wall: input 0 graphics, 1920 x 1080; input 4 IP, 1920 x 1080; input 2 video, 720 x 288.
        {"graphics input 0 after an IP input",
         "",
         false,
         4,
         {10, 20, 30, 40},
         {1920, 1080, 1920, 1080},
         {10, 20, 30, 40},
         true},
        {"graphics input 0 after a smaller video input",
         "",
         false,
         2,
         {700, 280, 710, 285},
         {1920, 1080, 1920, 1080},
         {700, 280, 710, 285},
         true},
        {"the normal form first met after starting in the easy one",
         kSmallWall,
         true,
         -1,
         {},
         {720, 288, 720, 288},
         {0, 0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartIn(c.wall, c.startEasy));
        // Input 0's description is stored before the panel opens, so only a fresh read after the
        // switch can show it.
        g_vwAPI->SetStreamDescription(0, "Studio A");
        OpenPanel();
        if (c.chosenBefore >= 0) {
            g_vwAPI->SetStreamDescription(c.chosenBefore, "Other input");
            ChooseInput(c.chosenBefore);
            SetRegion(c.typedRegion[0], c.typedRegion[1], c.typedRegion[2], c.typedRegion[3]);
            ASSERT_EQ(Description()->GetValue(), "Other input");
            SwitchForm();
            ASSERT_TRUE(panel->EasyMode());
        }
        SwitchForm();
        ASSERT_FALSE(panel->EasyMode());

        EXPECT_EQ(Choice("ID_CREATE_INPUT")->GetSelection(), 0);
        EXPECT_EQ(Description()->GetValue(), "Studio A");
        EXPECT_EQ(RegionMaxima(), c.maxima);
        EXPECT_EQ(RegionValues(), c.region);
        EXPECT_EQ(PanelButton(normalForm, "ID_CREATE_TIMINGS")->IsEnabled(), c.timings);

        // "Set" as it stands stores input 0's own text on input 0 and leaves the other.
        Run([this] { panel->SetDescription(); });
        EXPECT_EQ(StoredDescription(0), "Studio A");
        if (c.chosenBefore >= 0) {
            EXPECT_EQ(StoredDescription(c.chosenBefore), "Other input");
        }
        // Each case ends the run, so the next StartIn begins on a new wall and panel.
        Stop();
    }
}

TEST_F(CreatePanelTest, ChoosingAnInputShowsItsDescriptionRegionRangeAndTimingsButton)
{
    ASSERT_TRUE(StartNormal());
    OpenPanel();
    g_vwAPI->SetStreamDescription(1, "Second graphics input");
    g_vwAPI->SetStreamDescription(4, "Car park");
    // Each choice resets the region to zeros, sets its maxima to the input's size, and replaces
    // the typed description with the stored one, or empties it. The timings button is enabled only
    // for graphics inputs.
    struct Case {
        int input;
        int width, height;  // default wall
        bool timings;       // neither video nor IP
        const char* description;
    };
    const std::vector<Case> cases = {
        {1, 1280, 1024, true, "Second graphics input"},
        {2, 720, 288, false, ""},            // video
        {4, 1920, 1080, false, "Car park"},  // IP
        {3, 1280, 720, false, ""},           // video without a signal: still video
        {0, 1920, 1080, true, ""},
        {5, 1280, 720, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input " + std::to_string(c.input));
        // Values are typed before each choice, so the checks prove that the choice overwrites
        // them.
        SetRegion(10, 10, 20, 20);
        Description()->SetValue("typed before");
        ChooseInput(c.input);
        EXPECT_EQ(Description()->GetValue().utf8_string(), c.description);
        EXPECT_EQ(RegionValues(), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(RegionMaxima(), (std::vector<int>{c.width, c.height, c.width, c.height}));
        EXPECT_EQ(PanelButton(normalForm, "ID_CREATE_TIMINGS")->IsEnabled(), c.timings);
    }
}

// --- adding one window ---

TEST_F(CreatePanelTest, EasyFormAsksTheNewWindowForTheChosenFractionsOfItsInput)
{
    // The entries step down by 20 percent from full. Performance 2 is 60 % of 60 Hz, giving 36.
    // Quality 4 is 20 % of 1920 x 1080, giving 384 x 216. Quality 3 is 40 % of 720 x 288, giving
    // 288 x 115.2, stored as 115. Entry 0 is full rate and size, stored as 0, meaning not asked.
    struct Case {
        const char* name;
        int input, performance, quality;
        std::int32_t rate, prescaleWidth, prescaleHeight;
    };
    // Default wall: input 0 is 1920 x 1080 at 60 Hz, input 2 720 x 288 at 25 Hz.
    const std::vector<Case> cases = {
        {"60 % of 60 Hz, 20 % of 1920 x 1080", 0, 2, 4, 36, 384, 216},
        {"full rate and size ask for neither", 0, 0, 0, 0, 0, 0},
        {"80 % of 25 Hz, 40 % of 720 x 288", 2, 1, 3, 20, 288, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartEasy());
        OpenPanel();
        SelectEntry("ID_CREATE_INPUTEASY", c.input);
        SelectEntry("ID_CREATE_PERFORMANCE", c.performance);
        SelectEntry("ID_CREATE_QUALITY", c.quality);
        // The mark notes where the call log stands, so CallsFrom(mark) sees only the calls made by
        // this Add.
        const std::size_t mark = Mark();
        Add();

        ASSERT_EQ(g_frameList.GetCount(), 1u);
        StreamFrame* frame = Newest();
        // In the easy form every window is titled by its input and placed at 0, 0 with a size of
        // 400 x 300.
        EXPECT_EQ(frame->GetTitle(), wxString::Format("Input %d", c.input));
        EXPECT_EQ(frame->m_input, static_cast<std::uint32_t>(c.input));
        EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(frame->GetSize(), wxSize(400, 300));
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->m_frameRate, c.rate);
        EXPECT_EQ(frame->m_prescaleWidth, c.prescaleWidth);
        EXPECT_EQ(frame->m_prescaleHeight, c.prescaleHeight);

        // What the library was sent when the window opened the stream.
        const StreamRecord record = g_vwAPI->GetStreamRecord(c.input);
        const std::vector<LoggedCall> sent = CallsNamed(CallsFrom(mark), "SetStream");
        ASSERT_FALSE(sent.empty());
        const LoggedCall& last = sent.back();
        // The stream set is the one the wall's record names for the input.
        EXPECT_EQ(last.Num("id"), record.id);
        // The decimation bit and value are sent only when a rate below full was asked for.
        if (c.rate) {
            EXPECT_EQ(last.Num("decimation"), c.rate);
            EXPECT_NE(last.Num("settings") & SETTING_DECIMATION, 0);
        } else {
            EXPECT_EQ(last.Num("settings") & SETTING_DECIMATION, 0);
        }
        if (c.prescaleWidth) {
            EXPECT_EQ(last.Num("prescaleWidth"), c.prescaleWidth);
            EXPECT_EQ(last.Num("prescaleHeight"), c.prescaleHeight);
            EXPECT_EQ(last.Num("settings") & kPrescaleBits, kPrescaleBits);
        } else {
            EXPECT_EQ(last.Num("settings") & kPrescaleBits, 0);
        }
        // Exactly one AttachStream per added window.
        EXPECT_EQ(CallsNamed(CallsFrom(mark), "AttachStream").size(), 1u);
        EXPECT_TRUE(modals.shown.empty());
        Stop();
    }
}

// A width or height of 0 is refused as too small. A window whose left plus width passes 1920, or
// whose top plus height passes 1080, is refused as too large. For example, 1000 + 1000 = 2000 and
// 781 + 300 = 1081.
TEST_F(CreatePanelTest, NormalFormRefusesWindowsThatAreEmptyOrLeaveTheDesktop)
{
    ASSERT_TRUE(StartNormal(kSmallWall));  // 1920 x 1080
    OpenPanel();
    ChooseInput(1);
    struct Case {
        const char* name;
        int left, top, width, height;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"width 0", 0, 0, 0, 300, "ID_STRING_WH_SMALL"},
        {"height 0", 100, 100, 400, 0, "ID_STRING_WH_SMALL"},
        {"past the right edge", 1000, 0, 1000, 300, "ID_STRING_WH_LARGE"},
        {"past the bottom edge", 0, 781, 400, 300, "ID_STRING_WH_LARGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case, so exactly one message belongs to this Add.
        modals.shown.clear();
        Place(c.left, c.top, c.width, c.height);
        const std::size_t mark = Mark();
        Add();
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(modals.shown[0].caption, StringLabel("ID_STRING_ERROR").utf8_string());
        EXPECT_EQ(modals.shown[0].message, StringLabel(c.message).utf8_string());
        EXPECT_TRUE(g_frameList.IsEmpty());
        // No call of any kind reaches the log.
        EXPECT_TRUE(NamesFrom(mark).empty()) << "nothing reaches the wall";
        // The panel keeps what was typed.
        EXPECT_EQ(Spin("ID_CREATE_LEFT")->GetValue(), c.left);
        EXPECT_EQ(Spin("ID_CREATE_WIDTH")->GetValue(), c.width);
    }
    // If the two texts were equal, the checks above could not tell the two refusals apart.
    ASSERT_NE(StringLabel("ID_STRING_WH_SMALL"), StringLabel("ID_STRING_WH_LARGE"));
}

TEST_F(CreatePanelTest, NormalFormWindowEndingOnTheDesktopEdgeStandsWhereTyped)
{
    ASSERT_TRUE(StartNormal(kSmallWall));  // 1920 x 1080
    OpenPanel();
    ChooseInput(1);
    // 920 + 1000 = 1920 and 80 + 1000 = 1080: ending exactly on the edge is allowed.
    Place(920, 80, 1000, 1000);  // ends on both the right and the bottom edge
    const std::size_t mark = Mark();
    Add();

    EXPECT_TRUE(modals.shown.empty());
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    StreamFrame* frame = Newest();
    EXPECT_EQ(frame->GetTitle(), "Input 1");
    EXPECT_EQ(frame->GetPosition(), wxPoint(920, 80));
    EXPECT_EQ(frame->GetSize(), wxSize(1000, 1000));
    EXPECT_EQ(frame->m_frameRate, 0);
    EXPECT_EQ(frame->m_prescaleWidth, 0);
    EXPECT_EQ(frame->m_prescaleHeight, 0);
    // Where the binding sees it, as it tells the library which outputs the window meets.
    RECT outer = {};
    ASSERT_TRUE(GetWindowRect(frame->GetHWND(), &outer));
    EXPECT_EQ(outer.left, 920);
    EXPECT_EQ(outer.top, 80);
    EXPECT_EQ(outer.right, 1920);
    EXPECT_EQ(outer.bottom, 1080);
    const std::vector<LoggedCall> calls = CallsFrom(mark);
    const std::vector<LoggedCall> attached = CallsNamed(calls, "AttachStream");
    ASSERT_EQ(attached.size(), 1u) << "all four region spins 0: the whole input";
    EXPECT_EQ(attached[0].Num("id"), 402);
    EXPECT_EQ(attached[0].Arg("window"), std::to_string(frame->GetHWND()));
    // Adding makes exactly these three calls, in this order.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "SetStream", "AttachStream"}));
}

TEST_F(CreatePanelTest, NormalFormWindowShowsTheRegionAndTakesTheNumberOfTheLabel)
{
    ASSERT_TRUE(StartNormal(kSmallWall));
    OpenPanel();
    ChooseInput(7);  // 1600 x 1200, id 708
    EXPECT_EQ(RegionMaxima(), (std::vector<int>{1600, 1200, 1600, 1200}));
    // A region that is not all zeros is attached with AttachStreamRegion, using the four spins in
    // left, top, right, bottom order.
    Place(10, 20, 640, 480);
    SetRegion(100, 50, 900, 650);
    std::size_t mark = Mark();
    Add();
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    EXPECT_EQ(Newest()->GetTitle(), "Input 7");
    EXPECT_EQ(Newest()->m_input, 7u);
    std::vector<LoggedCall> attached = CallsNamed(CallsFrom(mark), "AttachStreamRegion");
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].Num("id"), 708);
    EXPECT_EQ(attached[0].Arg("region"), "100,50,900,650");

    // The input comes from the label's leading number, not from the entry's
    // position, whatever the rest of the label says.
    Choice("ID_CREATE_INPUT")->SetString(3, "7 (Board 9) - YUV - input 3 (1x1p@1)");
    ChooseInput(3);
    Place(700, 20, 320, 240);
    mark = Mark();
    Add();
    ASSERT_EQ(g_frameList.GetCount(), 2u);
    EXPECT_EQ(Newest()->GetTitle(), "Input 7");
    EXPECT_EQ(Newest()->m_input, 7u);
    // Choosing entry 3 reset the region spins to zeros, so this window attaches the whole input.
    attached = CallsNamed(CallsFrom(mark), "AttachStream");
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].Num("id"), 708);
}

// --- descriptions ---

TEST_F(CreatePanelTest, DescriptionKeepsItsFirstLineUpTo99BytesWholeCharactersAndClearEmptiesIt)
{
    ASSERT_TRUE(StartNormal());
    OpenPanel();
    ChooseInput(1);
    // Text is stored as its first line only, cut to at most 99 bytes without splitting a
    // character. 98 'a' plus a two-byte é make 100 bytes, so the é is dropped. Sixty é make 120
    // bytes, so 49 whole characters (98 bytes) remain.
    const std::string e = "\xc3\xa9";  // é, two bytes
    std::string manyE;
    for (int i = 0; i < 60; ++i)
        manyE += e;
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"150 characters", std::string(150, 'd'), std::string(99, 'd')},
        {"exactly 99", std::string(99, 'n'), std::string(99, 'n')},
        {"only the first line", "Lobby camera\nsecond line", "Lobby camera"},
        {"a two-byte character across the 99th byte", std::string(98, 'a') + e, std::string(98, 'a')},
        {"sixty two-byte characters", manyE, manyE.substr(0, 98)},
        {"a long first line of several", std::string(120, 'x') + "\nrest", std::string(99, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Description()->SetValue(wxString::FromUTF8(c.typed));
        Run([this] { panel->SetDescription(); });
        EXPECT_EQ(StoredDescription(1), c.stored);
    }
    // Setting the description touches only the chosen input, 1.
    EXPECT_EQ(StoredDescription(0), "") << "only the chosen input";

    // Choosing the input again shows what was stored.
    ChooseInput(0);
    EXPECT_EQ(Description()->GetValue(), "");
    ChooseInput(1);
    EXPECT_EQ(Description()->GetValue().utf8_string(), std::string(99, 'x'));

    // Clearing empties both the stored description and the field.
    Run([this] { panel->ClearDescription(); });
    EXPECT_EQ(StoredDescription(1), "");
    EXPECT_EQ(Description()->GetValue(), "");
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CreatePanelTest, WithoutAChosenInputAddSetAndClearDoNothing)
{
    ASSERT_TRUE(StartNormal());
    OpenPanel();
    g_vwAPI->SetStreamDescription(0, "kept");
    // With no entry selected, Add, Set and Clear must make no call, show no message and change no
    // description. The field also keeps its typed text.
    Choice("ID_CREATE_INPUT")->SetSelection(wxNOT_FOUND);
    Description()->SetValue("typed");
    std::size_t mark = Mark();
    // The buttons "ID_CREATE_ADD", "ID_SETDESC" and "ID_CLEARDESC".
    Add();
    Run([this] { panel->SetDescription(); });
    Run([this] { panel->ClearDescription(); });
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_TRUE(NamesFrom(mark).empty());
    EXPECT_TRUE(modals.shown.empty());
    // The inputs 0 to 5 are all checked, so no description was moved to another input.
    for (int input = 0; input < 6; ++input)
        EXPECT_EQ(StoredDescription(input), input == 0 ? "kept" : "") << input;
    EXPECT_EQ(Description()->GetValue(), "typed");

    // The easy form likewise.
    SwitchForm();
    ASSERT_TRUE(panel->EasyMode());
    Choice("ID_CREATE_INPUTEASY")->SetSelection(wxNOT_FOUND);
    mark = Mark();
    Add();
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_TRUE(NamesFrom(mark).empty());
    EXPECT_TRUE(modals.shown.empty());
}

// --- the toggles ---

TEST_F(CreatePanelTest, FrameRateToggleFlipsTheDisplayAndBlanksTheShownRatesWhenOff)
{
    ASSERT_TRUE(StartNormal());
    OpenPanel();
    // Two windows, on inputs 0 and 1, at x = 0 and x = 500.
    for (int input : {0, 1}) {
        ChooseInput(input);
        Place(input * 500, 0, 400, 300);
        Add();
    }
    ASSERT_EQ(g_frameList.GetCount(), 2u);
    ASSERT_FALSE(g_showRates);

    // The flag is toggled whatever the box shows.
    FindControl<wxCheckBox>("ID_CREATE_RATE")->SetValue(true);
    ClickRateBox();  // now unticked
    EXPECT_TRUE(g_showRates);
    for (StreamFrame* frame : OpenWindows()) {
        // The shown rates are made non-zero, so turning the display off is seen to blank them.
        frame->m_shownRendered = 59;
        frame->m_shownCaptured = 58;
    }
    ClickRateBox();
    EXPECT_FALSE(g_showRates);
    for (StreamFrame* frame : OpenWindows()) {
        EXPECT_EQ(frame->m_shownRendered, 0);
        EXPECT_EQ(frame->m_shownCaptured, 0);
    }
}

TEST_F(CreatePanelTest, DynamicPrescaleToggleSetsTheBindingAndBothButtonPictures)
{
    ASSERT_TRUE(StartEasy());
    OpenPanel();
    ASSERT_FALSE(g_vwAPI->m_autoPrescale);
    const std::string on = Work("dynamicon.png");
    const std::string off = Work("dynamicoff.png");
    // The check below would prove nothing if the off picture already matched the on picture.
    ASSERT_FALSE(ShowsPicture("ID_CREATE_DYNAMIC", on)) << "the pictures must differ for this test";

    // Turning dynamic prescale on sets both the global flag and the binding's m_autoPrescale, and
    // both buttons show dynamicon.png.
    Run([this] { panel->ToggleDynamicPrescale(); });
    EXPECT_TRUE(g_dynamicPrescale);
    EXPECT_TRUE(g_vwAPI->m_autoPrescale);
    EXPECT_TRUE(ShowsPicture("ID_CREATE_DYNAMIC", on));
    EXPECT_TRUE(ShowsPicture("ID_CREATE_DYNAMICEASY", on));

    // The picture is read from the working folder at each change.
    fs::copy_file(Work("create.png"), off, fs::copy_options::overwrite_existing);
    Run([this] { panel->ToggleDynamicPrescale(); });
    EXPECT_FALSE(g_dynamicPrescale);
    EXPECT_FALSE(g_vwAPI->m_autoPrescale);
    EXPECT_TRUE(ShowsPicture("ID_CREATE_DYNAMIC", Work("create.png")));
    EXPECT_TRUE(ShowsPicture("ID_CREATE_DYNAMICEASY", Work("create.png")));

    // Without its picture the toggle still works and the buttons stay as they are.
    fs::remove(on);
    // With dynamicon.png removed, the flags still turn on and the buttons keep create.png's
    // picture.
    Run([this] { panel->ToggleDynamicPrescale(); });
    EXPECT_TRUE(g_dynamicPrescale);
    EXPECT_TRUE(g_vwAPI->m_autoPrescale);
    EXPECT_TRUE(ShowsPicture("ID_CREATE_DYNAMICEASY", Work("create.png")));
    EXPECT_TRUE(modals.shown.empty());
}

// --- closing every window ---

TEST_F(CreatePanelTest, DeleteAllClosesEveryWindowAndEveryStreamInOneCodeSection)
{
    ASSERT_TRUE(StartEasy());
    OpenPanel();
    // Three windows: two on input 0 and one on input 1.
    for (int input : {0, 0, 1}) {
        SelectEntry("ID_CREATE_INPUTEASY", input);
        Add();
    }
    ASSERT_EQ(g_frameList.GetCount(), 3u);
    // A weak reference becomes null once its frame is destroyed, which the check at the end relies
    // on.
    std::vector<wxWeakRef<StreamFrame>> windows;
    std::vector<std::string> handles;
    for (StreamFrame* frame : OpenWindows()) {
        windows.emplace_back(frame);
        handles.push_back(std::to_string(frame->GetHWND()));
    }
    const std::vector<std::string> streamIds = {"101", "102", "205", "206", "317", "318"};

    std::size_t mark = Mark();
    Run([this] { panel->DeleteAllWindows(); });
    // wxWidgets destroys top-level windows at idle time, so events are pumped before the weak
    // references are checked.
    PumpEvents();
    std::vector<LoggedCall> calls = CallsFrom(mark);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().name, "BeginCodeSection");
    EXPECT_EQ(calls.back().name, "EndCodeSection");
    std::vector<std::string> detached;
    for (const LoggedCall& call : CallsNamed(calls, "DetachStream"))
        detached.push_back(call.Arg("window"));
    EXPECT_EQ(detached, handles) << "each window detaches itself, in list order";
    // Closing every stream of the wall, in table order, just before the section ends.
    ASSERT_GE(calls.size(), streamIds.size() + 1);
    std::vector<std::string> lastCloses;
    // Walks the calls just before the final EndCodeSection, one for each stream. With 20 calls
    // logged, that is indices 13 to 18.
    for (std::size_t i = calls.size() - 1 - streamIds.size(); i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, "CloseStream") << calls[i].line;
        lastCloses.push_back(calls[i].Arg("id"));
    }
    EXPECT_EQ(lastCloses, streamIds);
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_TRUE(g_previewFrameList.IsEmpty());
    for (const wxWeakRef<StreamFrame>& window : windows)
        EXPECT_FALSE(window) << "a closed window is destroyed";
    // The simulated wall reports the streams of input 0's windows as closed.
    EXPECT_EQ(sim.is_stream_open(101), 0);
    EXPECT_EQ(sim.is_stream_open(102), 0);

    // Nothing left to close: only the section and the closes of every stream.
    mark = Mark();
    // With no window open, the call still opens the section and closes every stream, as the
    // expected list spells out.
    Run([this] { panel->DeleteAllWindows(); });
    std::vector<std::string> expected = {"BeginCodeSection"};
    expected.insert(expected.end(), streamIds.size(), "CloseStream");
    expected.push_back("EndCodeSection");
    EXPECT_EQ(NamesFrom(mark), expected);
    EXPECT_TRUE(modals.shown.empty());
}

}  // namespace
