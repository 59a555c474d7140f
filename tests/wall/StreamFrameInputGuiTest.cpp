// Mouse and keys on real stream windows against the simulated wall: events
// are built by hand (modifiers, buttons held, positions) and given to the
// window, and the re-attached source rectangle is read back from the binding
// and the wall's call log.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/wallapi/BindingFixture.h"
#include "wall/StreamFrame.h"
#include "wall/StreamMenuPopup.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"

namespace {

// Input 0 of the mixed wall: id 101, 1600 x 1200. Input 3: id 317, an IP input
// whose camera is connected. Input 0 in an 800 x 600 window shows at half size.
constexpr int kInput = 0;
constexpr std::int32_t kId = 101;
constexpr int kIpInput = 3;

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool left = false;  // the left button held
};
const Modifiers kCtrlDrag{true, false, false, true};

struct MenuCall {
    StreamFrame* frame;
    wxPoint position;
};
std::vector<MenuCall> g_menuCalls;
void RecordMenu(StreamFrame& frame, const wxPoint& position) { g_menuCalls.push_back({&frame, position}); }

class StreamFrameInputTest : public BindingTest {
protected:
    void SetUp() override
    {
        Start("mixed-inputs.ini");
        ASSERT_EQ(g_vwAPI, binding.get());
        InstallWindowGeometryProvider();
        g_menuCalls.clear();
        m_menuHandler = g_streamMenuHandler;
        g_streamMenuHandler = RecordMenu;
    }

    void TearDown() override
    {
        g_streamMenuHandler = m_menuHandler;
        g_vwAPI = binding.get();
        for (wxWeakRef<StreamFrame>& frame : m_frames) {
            if (frame)
                frame->Close(true);
        }
        PumpEvents();
        g_frameList.Clear();
        BindingTest::TearDown();
    }

    // A shown stream window of the input, listed, and attached with the region
    // unless attach is false.
    StreamFrame* Open(int input, wxPoint position, wxSize size, RECT region = RECT{0, 0, 0, 0}, bool attach = true)
    {
        auto* frame = new StreamFrame(nullptr, wxID_ANY, wxString::Format("Input %d", input), position, size,
                                      static_cast<std::uint32_t>(input), 0, 0, 0, 0, 0, 0, 0, true);
        m_frames.emplace_back(frame);
        g_frameList.Append(frame);
        frame->Show();
        PumpUntil([&] { return frame->IsShownOnScreen() && frame->GetSize() == size; });
        PumpEvents();
        if (attach)
            binding->AttachWindow(input, frame->GetHWND(), region.left, region.top, region.right, region.bottom);
        return frame;
    }

    // Gives the window one mouse event; true when a handler took it.
    static bool Send(StreamFrame* frame, wxEventType type, wxPoint position, Modifiers m = {}, int wheel = 0)
    {
        wxMouseEvent event(type);
        event.SetEventObject(frame);
        event.SetId(frame->GetId());
        event.SetPosition(position);
        event.SetControlDown(m.ctrl);
        event.SetAltDown(m.alt);
        event.SetShiftDown(m.shift);
        event.SetLeftDown(m.left || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        return frame->ProcessWindowEvent(event);
    }

    static bool Key(StreamFrame* frame, int code, Modifiers m = {})
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.SetEventObject(frame);
        event.SetId(frame->GetId());
        event.m_keyCode = code;
        event.SetControlDown(m.ctrl);
        event.SetAltDown(m.alt);
        event.SetShiftDown(m.shift);
        return frame->ProcessWindowEvent(event);
    }

    std::string Crop(StreamFrame* frame, int input = kInput)
    {
        RECT r{-1, -1, -1, -1};
        if (!binding->GetWindowCrop(input, frame->GetHWND(), &r))
            return "not attached";
        return Text(r);
    }

    // The regions the wall was given since the mark ("whole" for a plain attach).
    std::vector<std::string> AttachesSince(std::size_t mark)
    {
        std::vector<std::string> regions;
        for (const LoggedCall& call : LogFrom(mark)) {
            if (call.name == "AttachStreamRegion")
                regions.push_back(call.Arg("region"));
            else if (call.name == "AttachStream")
                regions.push_back("whole");
        }
        return regions;
    }

    std::vector<wxWeakRef<StreamFrame>> m_frames;
    void (*m_menuHandler)(StreamFrame&, const wxPoint&) = nullptr;
};

using Regions = std::vector<std::string>;

}  // namespace

TEST_F(StreamFrameInputTest, WheelZoomsStepByStepFromTheWindowsRectangle)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600));
    const std::size_t mark = Mark();
    // Step 160 x 120 around the centre; then 128 x 96 from the new rectangle.
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, 120);
    EXPECT_EQ(Crop(frame), "160,120,1440,1080");
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, 120);
    EXPECT_EQ(Crop(frame), "288,216,1312,984");
    // Out by a step a side each time, until the rectangle grows past the
    // source: then the whole source again.
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, -120);
    EXPECT_EQ(Crop(frame), "186,140,1414,1060");
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, -120);
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, -120);
    EXPECT_EQ(Crop(frame), "0,0,0,0");
    EXPECT_EQ(AttachesSince(mark),
              (Regions{"160,120,1440,1080", "288,216,1312,984", "186,140,1414,1060", "64,48,1536,1152", "whole"}));
    // The wall shows what the binding says.
    WallSimAttachment shown[4];
    ASSERT_EQ(sim.get_attachments(kId, shown, 4), 1);
    EXPECT_EQ(shown[0].window, frame->GetHWND());
    EXPECT_EQ(Text(RECT{shown[0].left, shown[0].top, shown[0].right, shown[0].bottom}), "0,0,0,0");
}

TEST_F(StreamFrameInputTest, CtrlDragPansFromWhereItStartedAndEndsWithTheButton)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600), RECT{160, 120, 1440, 1080});
    const std::size_t mark = Mark();
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(400, 300), {true});
    EXPECT_TRUE(AttachesSince(mark).empty()) << "the press only records the start";
    // dx = 1279 * 100 / 799 = 160, against the mouse; then from the start again.
    Send(frame, wxEVT_MOTION, wxPoint(500, 300), kCtrlDrag);
    EXPECT_EQ(Crop(frame), "0,120,1280,1080");
    Send(frame, wxEVT_MOTION, wxPoint(300, 300), kCtrlDrag);
    EXPECT_EQ(Crop(frame), "320,120,1600,1080");
    // Far to the right: the rectangle stops at the source's left edge, full size.
    Send(frame, wxEVT_MOTION, wxPoint(799, 300), kCtrlDrag);
    EXPECT_EQ(Crop(frame), "0,120,1280,1080");
    Send(frame, wxEVT_LEFT_UP, wxPoint(799, 300), {true});

    // After the release a Ctrl-drag motion without a new press moves nothing.
    const std::size_t afterRelease = Mark();
    Send(frame, wxEVT_MOTION, wxPoint(100, 100), kCtrlDrag);
    EXPECT_TRUE(AttachesSince(afterRelease).empty());
    EXPECT_EQ(Crop(frame), "0,120,1280,1080");
}

TEST_F(StreamFrameInputTest, CtrlDragWithoutAPanStartReattachesNothing)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600), RECT{160, 120, 1440, 1080});
    // A finished pan leaves its start values behind.
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(400, 300), {true});
    Send(frame, wxEVT_MOTION, wxPoint(500, 300), kCtrlDrag);
    Send(frame, wxEVT_LEFT_UP, wxPoint(500, 300), {true});
    ASSERT_EQ(Crop(frame), "0,120,1280,1080");

    struct Case {
        const char* what;
        Modifiers press;
        bool setsToolTip;
    };
    const Case cases[] = {
        {"Ctrl pressed after a plain press", Modifiers{}, false},
        {"Ctrl+Alt press", Modifiers{true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->UnsetToolTip();
        const std::size_t mark = Mark();
        Send(frame, wxEVT_LEFT_DOWN, wxPoint(200, 200), c.press);
        EXPECT_EQ(frame->GetToolTip() != nullptr, c.setsToolTip);
        Send(frame, wxEVT_MOTION, wxPoint(600, 500), kCtrlDrag);
        EXPECT_TRUE(AttachesSince(mark).empty());
        EXPECT_EQ(Crop(frame), "0,120,1280,1080");
        Send(frame, wxEVT_LEFT_UP, wxPoint(600, 500));
    }
}

TEST_F(StreamFrameInputTest, PanAndZoomOnAWindowNotAttachedAttachNothing)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600), RECT{0, 0, 0, 0}, false);
    const std::size_t mark = Mark();
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(400, 300), {true});
    Send(frame, wxEVT_MOTION, wxPoint(500, 350), kCtrlDrag);
    Send(frame, wxEVT_LEFT_UP, wxPoint(500, 350), {true});
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, 120);
    EXPECT_TRUE(AttachesSince(mark).empty());
    EXPECT_FALSE(binding->HasWindows(kInput));
    EXPECT_EQ(sim.is_stream_open(kId), 0);
}

TEST_F(StreamFrameInputTest, PanTurnsWithTheInputsRotation)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600), RECT{160, 120, 1440, 1080});
    binding->SetRotation(kInput, ROTATION_180);
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(400, 300), {true});
    Send(frame, wxEVT_MOTION, wxPoint(500, 300), kCtrlDrag);
    EXPECT_EQ(Crop(frame), "320,120,1600,1080") << "mouse right moves the rectangle right";
}

TEST_F(StreamFrameInputTest, OnePixelWideWindowNeitherPansNorZooms)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(1, 600), RECT{160, 120, 1440, 1080});
    ASSERT_EQ(frame->GetSize(), wxSize(1, 600));
    const std::size_t mark = Mark();
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(0, 300), {}, 120);
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(0, 300), {true});
    Send(frame, wxEVT_MOTION, wxPoint(0, 500), kCtrlDrag);
    EXPECT_TRUE(AttachesSince(mark).empty());
    EXPECT_EQ(Crop(frame), "160,120,1440,1080");
}

TEST_F(StreamFrameInputTest, RightPressReachesTheMenuWhateverTheModifiers)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600));
    Send(frame, wxEVT_RIGHT_DOWN, wxPoint(30, 40), {true});
    Send(frame, wxEVT_RIGHT_DOWN, wxPoint(50, 60), {true, true, true, true});
    ASSERT_EQ(g_menuCalls.size(), 2u);
    EXPECT_EQ(g_menuCalls[0].frame, frame);
    EXPECT_EQ(g_menuCalls[0].position, wxPoint(30, 40));
    EXPECT_EQ(g_menuCalls[1].position, wxPoint(50, 60));
    // A right release opens nothing.
    Send(frame, wxEVT_RIGHT_UP, wxPoint(50, 60));
    EXPECT_EQ(g_menuCalls.size(), 2u);
}

TEST_F(StreamFrameInputTest, PlainLeftPressDragsTheWindowOncePastTheDragThreshold)
{
    if (WindowManagerRuns())
        GTEST_SKIP() << "a window manager takes the drag over";
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600));
    const std::size_t mark = Mark();
    const Modifiers held{false, false, false, true};
    const Modifiers altShiftHeld{false, true, true, true};
    struct Case {
        const char* what;
        Modifiers press;
    };
    for (const Case& c : {Case{"plain", {}}, Case{"Alt or Shift still drag", {false, true, true}}}) {
        Send(frame, wxEVT_LEFT_DOWN, wxPoint(10, 10), c.press);
        EXPECT_FALSE(frame->HasCapture()) << c.what << ": a press alone is a click yet";
        Send(frame, wxEVT_MOTION, wxPoint(11, 10), c.press.alt ? altShiftHeld : held);
        EXPECT_FALSE(frame->HasCapture()) << c.what << ": a pixel is within any drag threshold";
        Send(frame, wxEVT_MOTION, wxPoint(210, 10), c.press.alt ? altShiftHeld : held);
        EXPECT_TRUE(frame->HasCapture()) << c.what << ": 200 pixels are a drag";
        Send(frame, wxEVT_LEFT_UP, wxPoint(210, 10));
        EXPECT_FALSE(frame->HasCapture()) << c.what;
    }
    // Released within the threshold: a click, and a later motion with the
    // button held (from a press the window never saw) starts nothing.
    Send(frame, wxEVT_LEFT_DOWN, wxPoint(10, 10));
    Send(frame, wxEVT_LEFT_UP, wxPoint(12, 10));
    Send(frame, wxEVT_MOTION, wxPoint(300, 10), held);
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_TRUE(AttachesSince(mark).empty());
}

TEST_F(StreamFrameInputTest, DoubleClickTogglesThisWindowOrWithCtrlAltEveryWindow)
{
    StreamFrame* first = Open(kInput, wxPoint(100, 100), wxSize(400, 300));
    StreamFrame* second = Open(2, wxPoint(600, 100), wxSize(400, 300));
    Send(first, wxEVT_LEFT_DCLICK, wxPoint(10, 10), {true});
    EXPECT_TRUE(first->m_bordered) << "Ctrl alone toggles this window only";
    EXPECT_FALSE(second->m_bordered);
    // Each window switches its own form: different forms stay different.
    Send(second, wxEVT_LEFT_DCLICK, wxPoint(10, 10), {true, true});
    EXPECT_FALSE(first->m_bordered);
    EXPECT_TRUE(second->m_bordered);
}

TEST_F(StreamFrameInputTest, ArrowKeysMoveOrResizeByOnePixel)
{
    struct Case {
        const char* what;
        int key;
        Modifiers modifiers;
        wxRect expected;
    };
    const std::vector<Case> cases = {
        {"left", WXK_LEFT, {}, wxRect(199, 150, 400, 300)},
        {"right", WXK_RIGHT, {}, wxRect(201, 150, 400, 300)},
        {"up", WXK_UP, {}, wxRect(200, 149, 400, 300)},
        {"down", WXK_DOWN, {}, wxRect(200, 151, 400, 300)},
        {"Shift+Up lowers the height, corner kept", WXK_UP, {false, false, true}, wxRect(200, 150, 400, 299)},
        {"Ctrl+Left narrows", WXK_LEFT, {true}, wxRect(200, 150, 399, 300)},
        {"Alt+Right widens", WXK_RIGHT, {false, true}, wxRect(200, 150, 401, 300)},
        {"Ctrl+Down heightens", WXK_DOWN, {true}, wxRect(200, 150, 400, 301)},
    };
    StreamFrame* frame = Open(kInput, wxPoint(200, 150), wxSize(400, 300));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->SetSize(200, 150, 400, 300);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(200, 150, 400, 300); }));
        EXPECT_TRUE(Key(frame, c.key, c.modifiers)) << "the key is taken";
        EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == c.expected; }))
            << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width << "x"
            << frame->GetRect().height;
    }
}

// Keys typed faster than the window manager answers: the answer to an earlier
// step, coming after a later step was asked for, takes no step back.
TEST_F(StreamFrameInputTest, AKeysStepBuildsOnTheStepBeforeItWhileItsAnswerIsLate)
{
    StreamFrame* frame = Open(kInput, wxPoint(200, 150), wxSize(400, 300));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(200, 150, 400, 300); }));
    Key(frame, WXK_RIGHT);
    Key(frame, WXK_DOWN);
    // The late answer to the first step, taken in as the toolkit takes in a
    // configure event under a window manager that is slow to answer.
    frame->m_x = 201;
    frame->m_y = 150;
    Key(frame, WXK_DOWN);
    Key(frame, WXK_RIGHT, {false, false, true});
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(201, 152, 401, 300); }))
        << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width << "x"
        << frame->GetRect().height;

    // Once the window stands where the steps asked, a move by anything else is where the next step starts.
    frame->SetSize(500, 400, 300, 200);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(500, 400, 300, 200); }));
    Key(frame, WXK_LEFT);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(499, 400, 300, 200); }))
        << frame->GetRect().x << "," << frame->GetRect().y;
    // Also when it is moved back to where a run of steps began.
    frame->SetSize(200, 150, 400, 300);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(200, 150, 400, 300); }));
    Key(frame, WXK_UP);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(200, 149, 400, 300); }))
        << frame->GetRect().x << "," << frame->GetRect().y;
}

TEST_F(StreamFrameInputTest, KeysReachPositionMinusOneAndKeepAPixel)
{
    StreamFrame* frame = Open(kInput, wxPoint(0, 0), wxSize(1, 300));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(0, 0, 1, 300); }));
    Key(frame, WXK_LEFT);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetPosition() == wxPoint(-1, 0); })) << frame->GetPosition().x;
    Key(frame, WXK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetPosition() == wxPoint(0, 0); })) << frame->GetPosition().x;
    Key(frame, WXK_LEFT, {false, false, true});
    PumpEvents();
    EXPECT_EQ(frame->GetSize(), wxSize(1, 300));
}

TEST_F(StreamFrameInputTest, EnterTogglesTheBorderAndKeepsTheOuterRectangle)
{
    StreamFrame* frame = Open(kInput, wxPoint(200, 150), wxSize(400, 300));
    const wxRect before = frame->GetRect();
    EXPECT_TRUE(Key(frame, WXK_RETURN));
    EXPECT_TRUE(frame->m_bordered);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == before; }));
    EXPECT_TRUE(Key(frame, WXK_RETURN, {true}));
    EXPECT_FALSE(frame->m_bordered);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == before; }));
}

TEST_F(StreamFrameInputTest, OtherKeysAreLeftToTheToolkit)
{
    StreamFrame* frame = Open(kInput, wxPoint(200, 150), wxSize(400, 300));
    for (int key : {int('a'), int(WXK_HOME), int(WXK_NUMPAD_LEFT)})
        EXPECT_FALSE(Key(frame, key)) << key;
    PumpEvents();
    EXPECT_EQ(frame->GetRect(), wxRect(200, 150, 400, 300));
}

TEST_F(StreamFrameInputTest, ToolTipShowsTheInputAndGoesWhenTheMouseLeaves)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600), RECT{160, 120, 1440, 1080});
    Send(frame, wxEVT_MOTION, wxPoint(10, 10));
    EXPECT_EQ(frame->GetToolTipText().utf8_string(),
              "Input ID: 0\nBoard ID: 0\nStream Width: 1600\nStream Height: 1200\nWindow Width: 800\n"
              "Window Height: 600\nRefresh Rate: 60\nDecimation: 0\nPrescale Width: 0\nPrescale Height: 0\n"
              "Streaming Region: (160,120) (1440,1080)");
    Send(frame, wxEVT_LEAVE_WINDOW, wxPoint(900, 10));
    EXPECT_EQ(frame->GetToolTip(), nullptr);

    // Entering takes over the library's view of the input.
    const std::size_t mark = Mark();
    Send(frame, wxEVT_ENTER_WINDOW, wxPoint(10, 10));
    const std::vector<LoggedCall> reads = CallsSince(mark, "GetStream");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Num("id"), kId);
}

TEST_F(StreamFrameInputTest, ToolTipOfACameraNeverShowsItsPassword)
{
    CameraRecord camera{};
    camera.type = CAMERA_TYPE_RTSP;
    std::strcpy(camera.rtsp, "rtsp://viewer:wall-secret-17@192.168.10.21/live");
    std::strcpy(camera.user, "viewer");
    std::strcpy(camera.password, "wall-secret-17");
    ASSERT_TRUE(binding->AttachCameraEx(kIpInput, &camera));
    ASSERT_TRUE(binding->GetStreamRecord(kIpInput).status & STATUS_CAMERA_CONNECTED);

    StreamFrame* frame = Open(kIpInput, wxPoint(100, 100), wxSize(640, 360));
    Send(frame, wxEVT_MOTION, wxPoint(10, 10));
    const std::string tip = frame->GetToolTipText().utf8_string();
    EXPECT_NE(tip.find("\nCamera Type: N/A\nRTSP Command: rtsp://viewer:***@192.168.10.21/live"), std::string::npos)
        << tip;
    EXPECT_EQ(tip.find("secret"), std::string::npos) << tip;
}

TEST_F(StreamFrameInputTest, WithoutABindingNothingHappens)
{
    StreamFrame* frame = Open(kInput, wxPoint(100, 100), wxSize(800, 600));
    const std::size_t mark = Mark();
    g_vwAPI = nullptr;
    Send(frame, wxEVT_MOUSEWHEEL, wxPoint(400, 300), {}, 120);
    Send(frame, wxEVT_LEFT_DCLICK, wxPoint(400, 300));
    Send(frame, wxEVT_RIGHT_DOWN, wxPoint(400, 300));
    Send(frame, wxEVT_MOTION, wxPoint(400, 300));
    g_vwAPI = binding.get();
    EXPECT_TRUE(AttachesSince(mark).empty());
    EXPECT_FALSE(frame->m_bordered);
    EXPECT_TRUE(g_menuCalls.empty());
    EXPECT_EQ(frame->GetToolTip(), nullptr);
    EXPECT_EQ(Crop(frame), "0,0,0,0");
}
