// The create panel's bulk commands on the simulated wall: windows per board
// and for all inputs tiled over a GPU output between one code section,
// previews (one, or a tiled board with Ctrl and Alt held), the GPU identify
// windows, and close-all taking previews along, with the create panel alone;
// and, with the whole program, the buttons reaching the commands and the main
// window's close taking the previews along.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "panels/TilingCommands.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";
// tests/walls/tiling.ini: two 1920 x 1080 outputs; usable inputs 0, 1, 5, 6, 7
// on board 0 (input 2 has no signal) and 3 on board 2 (input 4 has no camera).
const char kTilingWall[] = "tiling.ini";
const std::vector<int> kBoardZeroUsable = {0, 1, 5, 6, 7};
const std::vector<int> kBoardZeroIds = {501, 502, 506, 507, 508};

bool g_heldAnswer = false;
bool HeldAnswer() { return g_heldAnswer; }

struct Placed {
    std::string title;
    int x, y, width, height;
    bool operator==(const Placed& o) const
    {
        return title == o.title && x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Placed& p)
{
    return out << p.title << " " << p.width << "x" << p.height << "+" << p.x << "+" << p.y;
}

template <class List>
std::vector<Placed> PlacedWindows(const List& list)
{
    std::vector<Placed> placed;
    for (auto* window : list) {
        const wxRect r = window->GetRect();
        placed.push_back(Placed{window->GetTitle().utf8_string(), r.x, r.y, r.width, r.height});
    }
    return placed;
}

// The answer to whether Ctrl and Alt are held, the test's own while it lives.
class HeldKeys {
public:
    HeldKeys() : m_old(g_ctrlAndAltHeld) {}
    ~HeldKeys() { g_ctrlAndAltHeld = m_old; }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    void HoldCtrlAndAlt(bool held)
    {
        g_heldAnswer = held;
        g_ctrlAndAltHeld = HeldAnswer;
    }

private:
    bool (*m_old)();
};

void Spins(int width, int height, int left = 0, int top = 0)
{
    for (const char* name : {"ID_CREATE_WIDTH", "ID_CREATE_HEIGHT"})
        FindControl<wxSpinCtrl>(name)->SetRange(0, 8000);
    FindControl<wxSpinCtrl>("ID_CREATE_WIDTH")->SetValue(width);
    FindControl<wxSpinCtrl>("ID_CREATE_HEIGHT")->SetValue(height);
    FindControl<wxSpinCtrl>("ID_CREATE_LEFT")->SetValue(left);
    FindControl<wxSpinCtrl>("ID_CREATE_TOP")->SetValue(top);
}

// Entries "%d" of the board and GPU choices.
void Target(int boardEntry, int gpuEntry)
{
    FindControl<wxChoice>("ID_CREATEALL_BOARD")->SetSelection(boardEntry);
    FindControl<wxChoice>("ID_CREATEALL_GPU")->SetSelection(gpuEntry);
}

class TilingCommandsTest : public PanelPageTest {
protected:
    // The commands over the create panel beside the main menu, the panel
    // opened from the menu in the form given and filled as start-up fills it.
    bool StartWall(const std::string& wall, bool normalForm)
    {
        if (!Start(wall, {"tsDialogFunc", "CreateFunc", "EasyFunc"}))
            return false;
        createPanel = MakeCreatePanel(!normalForm);
        commands = std::make_unique<TilingCommands>(*createPanel, Frame());
        Run([this] { createPanel->Open(Page("tsDialogFunc")); });
        return true;
    }

    void CreateBoard()
    {
        Run([this] { commands->CreateBoard(); });
    }
    void CreateAll()
    {
        Run([this] { commands->CreateAll(); });
    }
    void AddPreview()
    {
        Run([this] { commands->AddPreview(); });
    }
    void IdentifyGpus()
    {
        Run([this] { commands->IdentifyGpus(); });
    }
    void DeleteAllWindows()
    {
        Run([this] { createPanel->DeleteAllWindows(); });
    }
    void HoldCtrlAndAlt(bool held) { m_keys.HoldCtrlAndAlt(held); }

    // The ids of the inputs attached to windows since the mark, in order.
    std::vector<int> AttachedIds(std::size_t mark) const
    {
        std::vector<int> ids;
        for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "AttachStream"))
            ids.push_back(static_cast<int>(call.Num("id")));
        return ids;
    }

    CreatePanel* createPanel = nullptr;
    std::unique_ptr<TilingCommands> commands;

private:
    HeldKeys m_keys;
};

// The commands as the main window's buttons reach them, and the main window's
// close taking what they opened along.
class TilingCommandsWiringTest : public MainWindowTest {
protected:
    bool StartWall(const std::string& wall)
    {
        Options options;
        options.wall = wall;
        options.userRegistry = kNormalForm;
        if (!Start(options))
            return false;
        Click("ID_CREATE", g_dialogPanel);
        return true;
    }
    void HoldCtrlAndAlt(bool held) { m_keys.HoldCtrlAndAlt(held); }

private:
    HeldKeys m_keys;
};

TEST_F(TilingCommandsTest, WindowsPerBoardFillRowsOverTheChosenOutputInsideOneCodeSection)
{
    ASSERT_TRUE(StartWall(kTilingWall, true));
    // One entry per run of inputs on a board: "0", "2", "0".
    ASSERT_EQ(ChoiceEntries("ID_CREATEALL_BOARD").at(1), "2");
    Target(0, 1);
    Spins(640, 360);
    const std::size_t mark = Mark();
    CreateBoard();

    // A row holds three: the next window still ends on the right edge (3840).
    EXPECT_EQ(PlacedWindows(g_frameList), (std::vector<Placed>{{"Input 0", 1920, 0, 640, 360},
                                                               {"Input 1", 2560, 0, 640, 360},
                                                               {"Input 5", 3200, 0, 640, 360},
                                                               {"Input 6", 1920, 360, 640, 360},
                                                               {"Input 7", 2560, 360, 640, 360}}));
    const std::vector<std::string> names = NamesFrom(mark);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "BeginCodeSection");
    EXPECT_EQ(names.back(), "EndCodeSection");
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "BeginCodeSection").size(), 1u);
    EXPECT_EQ(AttachedIds(mark), kBoardZeroIds);
    EXPECT_TRUE(modals.shown.empty()) << "the bulk commands never show a message";

    // Board 2: its IP input with a camera only.
    Target(1, 0);
    const std::size_t second = Mark();
    CreateBoard();
    EXPECT_EQ(AttachedIds(second), (std::vector<int>{504}));
    EXPECT_EQ(NamesFrom(second), (std::vector<std::string>{"BeginCodeSection", "OpenStream", "SetStream",
                                                           "AttachStream", "EndCodeSection"}));
    EXPECT_EQ(PlacedWindows(g_frameList).back(), (Placed{"Input 3", 0, 0, 640, 360}));
}

TEST_F(TilingCommandsTest, WithoutUsableInputsOnlyTheCodeSectionIsCalled)
{
    ASSERT_TRUE(StartWall(kTilingWall, true));
    // The board's only usable input loses its camera.
    g_vwAPI->m_streams[3].status &= ~static_cast<std::uint32_t>(STATUS_CAMERA_CONNECTED);
    Target(1, 0);
    std::size_t mark = Mark();
    CreateBoard();
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"BeginCodeSection", "EndCodeSection"}));

    // An output with no area holds no window: nothing is made, and the command ends.
    g_vwAPI->m_engines[0].bounds = RECT{0, 0, 0, 0};
    Target(0, 0);
    mark = Mark();
    CreateBoard();
    CreateAll();
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"BeginCodeSection", "EndCodeSection", "BeginCodeSection", "EndCodeSection"}));
}

TEST_F(TilingCommandsTest, WindowsForAllInputsStartANewRowBeforeAWindowWouldEndOnTheEdge)
{
    ASSERT_TRUE(StartWall(kTilingWall, true));
    Target(0, 0);
    Spins(640, 360);
    const std::size_t mark = Mark();
    CreateAll();
    EXPECT_EQ(PlacedWindows(g_frameList), (std::vector<Placed>{{"Input 0", 0, 0, 640, 360},
                                                               {"Input 1", 640, 0, 640, 360},
                                                               {"Input 3", 0, 360, 640, 360},
                                                               {"Input 5", 640, 360, 640, 360},
                                                               {"Input 6", 0, 720, 640, 360},
                                                               {"Input 7", 640, 720, 640, 360}}));
    EXPECT_EQ(AttachedIds(mark), (std::vector<int>{501, 502, 504, 506, 507, 508}));
    EXPECT_EQ(NamesFrom(mark).front(), "BeginCodeSection");
    EXPECT_EQ(NamesFrom(mark).back(), "EndCodeSection");
    for (StreamFrame* frame : g_frameList) {
        EXPECT_EQ(frame->m_frameRate, 0);
        EXPECT_EQ(frame->m_prescaleWidth, 0);
    }
}

TEST_F(TilingCommandsTest, TheEasyFormTilesFourHundredByThreeHundredOnOutputZeroWithEachInputsFractions)
{
    ASSERT_TRUE(StartWall(kTilingWall, false));
    ASSERT_TRUE(createPanel->EasyMode());
    // The spins and the GPU choice of the normal form count for nothing here.
    Target(0, 1);
    Spins(100, 100);
    FindControl<wxChoice>("ID_CREATE_PERFORMANCE")->SetSelection(2);  // 3/5 of the rate
    FindControl<wxChoice>("ID_CREATE_QUALITY")->SetSelection(4);      // 1/5 of the size
    CreateAll();

    const std::vector<Placed> placed = PlacedWindows(g_frameList);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0], (Placed{"Input 0", 0, 0, 400, 300}));
    EXPECT_EQ(placed[3], (Placed{"Input 5", 1200, 0, 400, 300}));
    EXPECT_EQ(placed[4], (Placed{"Input 6", 0, 300, 400, 300}));
    struct Asked {
        int rate, width, height;
    };
    const std::vector<Asked> asked = {{36, 384, 216}, {36, 256, 204}, {15, 256, 144},
                                      {30, 144, 57},  {45, 320, 240}, {30, 160, 120}};
    int k = 0;
    for (StreamFrame* frame : g_frameList) {
        EXPECT_EQ(frame->m_frameRate, asked[k].rate) << frame->GetTitle();
        EXPECT_EQ(frame->m_prescaleWidth, asked[k].width) << frame->GetTitle();
        EXPECT_EQ(frame->m_prescaleHeight, asked[k].height) << frame->GetTitle();
        ++k;
    }
}

TEST_F(TilingCommandsTest, CtrlAndAltMakeATiledBoardOfPreviewsWithoutACodeSection)
{
    ASSERT_TRUE(StartWall(kTilingWall, true));
    HoldCtrlAndAlt(true);
    Target(0, 1);
    Spins(640, 360);
    const std::size_t mark = Mark();
    AddPreview();
    EXPECT_EQ(PlacedWindows(g_previewFrameList), (std::vector<Placed>{{"Preview on Input 0", 1920, 0, 640, 360},
                                                                      {"Preview on Input 1", 2560, 0, 640, 360},
                                                                      {"Preview on Input 5", 3200, 0, 640, 360},
                                                                      {"Preview on Input 6", 1920, 360, 640, 360},
                                                                      {"Preview on Input 7", 2560, 360, 640, 360}}));
    EXPECT_TRUE(g_frameList.IsEmpty());
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "BeginCodeSection").empty());
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "AttachStream").empty());
    for (PreviewFrame* preview : g_previewFrameList) {
        EXPECT_TRUE(preview->IsShown());
        EXPECT_TRUE(preview->m_imageValid) << preview->GetTitle();
    }

    // Close-all takes the previews along and closes their streams.
    DeleteAllWindows();
    EXPECT_TRUE(g_previewFrameList.IsEmpty());
    for (int id : kBoardZeroIds)
        EXPECT_EQ(sim.is_stream_open(id), 0) << id;
}

TEST_F(TilingCommandsTest, OnePreviewIsCheckedLikeOneWindowAndListedBeforeItIsShown)
{
    ASSERT_TRUE(StartWall(kTilingWall, true));
    HoldCtrlAndAlt(false);
    ChooseInput(1);
    Spins(320, 240, 100, 120);
    AddPreview();
    EXPECT_EQ(PlacedWindows(g_previewFrameList), (std::vector<Placed>{{"Preview on Input 1", 100, 120, 320, 240}}));
    EXPECT_TRUE(modals.shown.empty());

    Spins(0, 240);
    AddPreview();
    Spins(320, 240, 3600, 0);
    AddPreview();
    ASSERT_EQ(modals.shown.size(), 2u);
    EXPECT_EQ(modals.shown[0].message, StringLabel("ID_STRING_WH_SMALL").utf8_string());
    EXPECT_EQ(modals.shown[1].message, StringLabel("ID_STRING_WH_LARGE").utf8_string());
    EXPECT_EQ(modals.shown[1].caption, StringLabel("ID_STRING_ERROR").utf8_string());
    EXPECT_EQ(g_previewFrameList.GetCount(), 1u);
}

TEST_F(TilingCommandsTest, TheEasyFormsPreviewIsFourHundredByThreeHundredAndStillChecked)
{
    ASSERT_TRUE(StartWall(kTilingWall, false));
    HoldCtrlAndAlt(false);
    FindControl<wxChoice>("ID_CREATE_INPUTEASY")->SetSelection(5);
    AddPreview();
    EXPECT_EQ(PlacedWindows(g_previewFrameList), (std::vector<Placed>{{"Preview on Input 5", 0, 0, 400, 300}}));

    // A desktop narrower than the preview.
    g_vwAPI->m_desktop.width = 399;
    AddPreview();
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].message, StringLabel("ID_STRING_WH_LARGE").utf8_string());
    EXPECT_EQ(g_previewFrameList.GetCount(), 1u);
}

TEST_F(TilingCommandsTest, IdentifyLaysAColouredLabelledWindowOverEachOutput)
{
    ASSERT_TRUE(StartWall("eleven-outputs.ini", true));
    IdentifyGpus();
    ASSERT_EQ(g_engineList.GetCount(), 11u);
    unsigned i = 0;
    for (tsIdentifyGPU* window : g_engineList) {
        const wxString title = wxString::Format(" GPU %u ", i);
        EXPECT_EQ(window->GetTitle(), title);
        EXPECT_EQ(window->GetRect(), wxRect(640 * static_cast<int>(i), 0, 640, 360));
        EXPECT_TRUE(window->IsShown());
        EXPECT_TRUE(window->HasFlag(wxFRAME_NO_TASKBAR));
        EXPECT_TRUE(window->HasFlag(wxBORDER_NONE));
        EXPECT_EQ(window->GetParent(), nullptr);
        ASSERT_EQ(window->GetChildren().GetCount(), 1u);
        auto* label = dynamic_cast<wxStaticText*>(window->GetChildren().GetFirst()->GetData());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel(), title);
        EXPECT_EQ(label->GetPosition(), wxPoint(0, 0));
        // At least 100 x 32 (115 from two digits), larger where the text needs it.
        EXPECT_GE(label->GetSize().x, i < 10 ? 100 : 115) << i;
        EXPECT_GE(label->GetSize().y, 32) << i;
        EXPECT_GE(label->GetSize().x, label->GetTextExtent(title).x) << i;
        EXPECT_GE(label->GetSize().y, label->GetTextExtent(title).y) << i;
        EXPECT_EQ(label->GetFont().GetPointSize(), 20);
        EXPECT_EQ(label->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(label->GetBackgroundColour(), *wxWHITE);
        EXPECT_EQ(label->GetForegroundColour(), *wxBLACK);
        const wxColour colour = window->GetBackgroundColour();
        EXPECT_LT(colour.Red(), 255);
        EXPECT_LT(colour.Green(), 255);
        EXPECT_LT(colour.Blue(), 255);
        ++i;
    }
    // A second press adds a second set; one click closes both.
    IdentifyGpus();
    EXPECT_EQ(g_engineList.GetCount(), 22u);
    CloseIdentifyWindows();
    PumpEvents();
    EXPECT_TRUE(g_engineList.IsEmpty());
}

// Each bulk button of the create form reaches its command through the main
// window's event table.
TEST_F(TilingCommandsWiringTest, EachBulkButtonReachesItsCommand)
{
    ASSERT_TRUE(StartWall(kTilingWall));
    HoldCtrlAndAlt(false);
    Target(0, 0);
    Spins(320, 240);
    Click("ID_CREATE_GPU", g_createPanel);
    EXPECT_EQ(g_engineList.GetCount(), 2u);
    Click("ID_CREATE_ALL", g_createPanel);
    EXPECT_EQ(g_frameList.GetCount(), 6u);
    Click("ID_CREATE_BOARD", g_createPanel);
    EXPECT_EQ(g_frameList.GetCount(), 11u);
    Click("ID_ADD_PREVIEW", g_createPanel);
    EXPECT_EQ(g_previewFrameList.GetCount(), 1u);
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(TilingCommandsWiringTest, TheMainWindowsCloseClosesEveryPreview)
{
    ASSERT_TRUE(StartWall(kTilingWall));
    HoldCtrlAndAlt(true);
    Target(0, 0);
    Spins(320, 240);
    Click("ID_ADD_PREVIEW", g_createPanel);
    Click("ID_CREATE_BOARD", g_createPanel);
    ASSERT_EQ(g_previewFrameList.GetCount(), 5u);
    const std::size_t mark = Mark();
    CloseMainWindow();
    EXPECT_TRUE(g_previewFrameList.IsEmpty());
    EXPECT_TRUE(g_frameList.IsEmpty());
    // The library is gone with the binding: its log tells what became of the streams.
    std::vector<int> previewsDropped;
    for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "SetStream"))
        if (!(call.Num("flags") & STREAM_PREVIEW))
            previewsDropped.push_back(static_cast<int>(call.Num("id")));
    for (int id : kBoardZeroIds)
        EXPECT_NE(std::find(previewsDropped.begin(), previewsDropped.end(), id), previewsDropped.end()) << id;
}

TEST(IdentifyLabelWidthTest, WiderForTwoAndThreeDigits)
{
    EXPECT_EQ(IdentifyLabelWidth(0), 100);
    EXPECT_EQ(IdentifyLabelWidth(9), 100);
    EXPECT_EQ(IdentifyLabelWidth(10), 115);
    EXPECT_EQ(IdentifyLabelWidth(99), 115);
    EXPECT_EQ(IdentifyLabelWidth(100), 130);
}

}  // namespace
