// The main window's look: the fade-in and the translucency while dragged, the
// blank cursor over a resting wall, the background colour of the
// user-interface file, and the two shell commands of the information panels.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/filefn.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "tests/support/FakeOpener.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WindowLists.h"
#include "wall/WindowTransparency.h"

namespace fs = std::filesystem;

namespace {

// _NET_WM_WINDOW_OPACITY for an opacity of 0..255 as the window takes it: the
// 32-bit fraction, and no property at all when opaque.
long long PropertyFor(int opacity)
{
    if (opacity >= 255)
        return -1;
    return static_cast<long long>(static_cast<unsigned long>(opacity / 255.0 * 0xffffffff));
}

long long MainWindowOpacity() { return WindowOpacity(GetWindowHandle(g_mainFrame)); }

void Idle()
{
    wxIdleEvent idle;
    g_mainFrame->ProcessWindowEvent(idle);
}

void Moved()
{
    wxMoveEvent moved(g_mainFrame->GetPosition());
    moved.SetEventObject(g_mainFrame);
    g_mainFrame->ProcessWindowEvent(moved);
}

void CursorTick()
{
    wxTimerEvent tick(g_mainFrame->CursorTimer());
    g_mainFrame->ProcessWindowEvent(tick);
}

// The cursor a window shows, as GDK knows it.
GdkCursorType CursorType(const wxWindow* window)
{
    GdkCursor* cursor = window->GetCursor().IsOk() ? window->GetCursor().GetCursor() : nullptr;
    return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_CURSOR_IS_PIXMAP;
}

StreamFrame* OpenStreamWindow(int input, const wxPoint& position)
{
    return OpenAttachedStreamWindow(input, position, wxSize(200, 120));
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets the label of a static text of the user-interface file.
void SetXrcLabel(const std::string& xrc, const std::string& name, const std::string& label)
{
    std::string text = ReadText(xrc);
    const std::size_t object = text.find("name=\"" + name + "\"");
    ASSERT_NE(object, std::string::npos) << name;
    const std::size_t open = text.find("<label>", object) + 7;
    const std::size_t close = text.find("</label>", open);
    text.replace(open, close - open, label);
    std::ofstream(xrc, std::ios::binary) << text;
}

}  // namespace

class MainWindowLookGuiTest : public MainWindowTest {};

TEST_F(MainWindowLookGuiTest, TheWindowFadesInOverThirteenIdleEvents)
{
    ASSERT_TRUE(Start());
    // As the normal start leaves it (the events that the fixture ran since took a few steps).
    g_fadeAlpha = 0;
    SetWindowTransparency(g_mainFrame, 0);
    ASSERT_EQ(MainWindowOpacity(), 0);
    std::vector<int> seen;
    std::vector<long long> properties;
    for (int i = 0; i < 13; ++i) {
        Idle();
        seen.push_back(g_fadeAlpha);
        properties.push_back(MainWindowOpacity());
    }
    const std::vector<int> expected = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255};
    EXPECT_EQ(seen, expected);
    std::vector<long long> expectedProperties;
    for (int opacity : expected)
        expectedProperties.push_back(PropertyFor(opacity));
    EXPECT_EQ(properties, expectedProperties);
    Idle();
    EXPECT_EQ(g_fadeAlpha, 255);
    EXPECT_EQ(MainWindowOpacity(), -1);
}

TEST_F(MainWindowLookGuiTest, MovingTheOpaqueWindowMakesItTranslucentUntilIdleRaisesItAgain)
{
    ASSERT_TRUE(Start());
    for (int i = 0; i < 13; ++i)
        Idle();
    ASSERT_EQ(g_fadeAlpha, 255);
    ASSERT_EQ(MainWindowOpacity(), -1);
    Moved();
    EXPECT_EQ(g_fadeAlpha, 180);
    EXPECT_EQ(MainWindowOpacity(), PropertyFor(180));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Idle();
        seen.push_back(g_fadeAlpha);
    }
    EXPECT_EQ(seen, (std::vector<int>{200, 220, 240, 255}));
    EXPECT_EQ(MainWindowOpacity(), -1);

    // Only an opacity above 200 drops to 180.
    struct Case {
        int before;
        int after;
    };
    for (const Case& c : {Case{201, 180}, Case{200, 200}, Case{120, 120}, Case{0, 0}}) {
        SCOPED_TRACE(c.before);
        g_fadeAlpha = c.before;
        SetWindowTransparency(g_mainFrame, static_cast<unsigned char>(c.before));
        Moved();
        EXPECT_EQ(g_fadeAlpha, c.after);
        EXPECT_EQ(MainWindowOpacity(), PropertyFor(c.after));
    }
}

TEST_F(MainWindowLookGuiTest, NoFadeStepOnceTheCloseSequenceHasRun)
{
    ASSERT_TRUE(Start());
    g_mainFrame->Close();
    ASSERT_NE(g_mainFrame, nullptr);
    g_fadeAlpha = 100;
    Idle();
    EXPECT_EQ(g_fadeAlpha, 100);
    // A cursor tick that was already queued leaves the mouse record alone.
    g_lastMouseX = g_lastMouseY = -50;
    CursorTick();
    EXPECT_EQ(g_lastMouseX, -50);
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
}

TEST_F(MainWindowLookGuiTest, ARestingMouseHidesTheCursorOverEveryStreamWindow)
{
    ASSERT_TRUE(Start());
    // Away from the pointer, which rests in the middle of the virtual screen.
    std::vector<StreamFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(OpenStreamWindow(i, wxPoint(40 + 240 * i, 40)));
    PumpEvents();
    const wxPoint mouse = wxGetMousePosition();
    const auto prepare = [&] {
        for (StreamFrame* frame : frames) {
            frame->SetCursor(wxCursor(wxCURSOR_HAND));
            frame->SetToolTip("Input information");
        }
    };
    const auto blanked = [&] {
        int count = 0;
        for (StreamFrame* frame : frames)
            if (CursorType(frame) == GDK_BLANK_CURSOR && !frame->GetToolTip())
                ++count;
        return count;
    };
    const auto untouched = [&] {
        int count = 0;
        for (StreamFrame* frame : frames)
            if (CursorType(frame) == GDK_HAND2 && frame->GetToolTip())
                ++count;
        return count;
    };

    // Two ticks with the mouse at rest: the first only notes where it is.
    prepare();
    g_lastMouseX = mouse.x + 400;
    g_lastMouseY = mouse.y;
    CursorTick();
    EXPECT_EQ(untouched(), 3);
    EXPECT_EQ((wxPoint(g_lastMouseX, g_lastMouseY)), mouse);
    CursorTick();
    EXPECT_EQ(blanked(), 3);

    // At most 3 pixels on each axis counts as resting.
    struct Case {
        int dx;
        int dy;
        bool rests;
    };
    const Case cases[] = {{0, 0, true},  {3, 3, true},  {-3, -3, true}, {3, -3, true},
                          {4, 0, false}, {0, 4, false}, {-4, 0, false}, {0, -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        prepare();
        g_lastMouseX = mouse.x + c.dx;
        g_lastMouseY = mouse.y + c.dy;
        CursorTick();
        EXPECT_EQ(c.rests ? blanked() : untouched(), 3);
        // The position is noted in every case.
        EXPECT_EQ((wxPoint(g_lastMouseX, g_lastMouseY)), mouse);
    }
}

TEST_F(MainWindowLookGuiTest, TheBackgroundComesFromTheFileAndSurvivesASystemColourChange)
{
    struct Case {
        const char* red;
        const char* green;
        const char* blue;
        wxColour colour;
    };
    // Base 10; 0 for what is not a number; only the low 8 bits count.
    const Case cases[] = {
        {"43", "54", "66", wxColour(43, 54, 66)},
        {"300", "-1", "0x40", wxColour(44, 255, 0)},
        {"", "7 ", "256", wxColour(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.red) + "," + c.green + "," + c.blue);
        Options options;
        options.prepare = [&](const std::string& work) {
            const std::string xrc = work + "/tsAPIValidation_wdr.xrc";
            SetXrcLabel(xrc, "ID_STRING_RED", c.red);
            SetXrcLabel(xrc, "ID_STRING_GREEN", c.green);
            SetXrcLabel(xrc, "ID_STRING_BLUE", c.blue);
        };
        ASSERT_TRUE(Start(options));
        EXPECT_EQ(g_mainFrame->GetBackgroundColour(), c.colour);

        // The system's colours do not replace the file's, and the event stops here.
        int reachedChild = 0;
        g_dialogPanel->Bind(wxEVT_SYS_COLOUR_CHANGED, [&](wxSysColourChangedEvent&) { ++reachedChild; });
        g_mainFrame->SetBackgroundColour(*wxRED);
        wxSysColourChangedEvent changed;
        changed.SetEventObject(g_mainFrame);
        g_mainFrame->ProcessWindowEvent(changed);
        EXPECT_EQ(g_mainFrame->GetBackgroundColour(), c.colour);
        EXPECT_EQ(reachedChild, 0);
        Stop();
    }
}

class MainWindowShellGuiTest : public MainWindowTest {
protected:
    // A fake xdg-open first in PATH that appends its arguments, one a line, to Record().
    void InstallFakeOpener() { PutFakeOpenerFirst(m_path, TestFile("bin"), Record()); }
    std::string Record() const { return TestFile("xdg-open.record"); }
    // The lines recorded once count of them have arrived (the opener runs on its own).
    std::vector<std::string> Recorded(std::size_t count)
    {
        std::vector<std::string> lines;
        PumpUntil([&] {
            lines.clear();
            std::istringstream text(ReadText(Record()));
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    EnvironmentGuard m_path;
};

TEST_F(MainWindowShellGuiTest, TheAboutPanelOpensTheWebAddressAndTheHelpPanelTheGuide)
{
    ASSERT_TRUE(Start());
    InstallFakeOpener();
    const std::string web = StringLabel("ID_STRING_WEB").utf8_string();
    ASSERT_FALSE(web.empty());

    Click("ID_ABOUT_WEB", g_aboutPanel);
    EXPECT_EQ(Recorded(1), std::vector<std::string>{web});

    Click("ID_HELP_HELP", g_helpPanel);
    const std::string guide = wxGetCwd().utf8_string() + "/help/help.html";
    EXPECT_TRUE(fs::exists(guide));
    EXPECT_EQ(Recorded(2), (std::vector<std::string>{web, guide}));
    // Neither command switches a page.
    EXPECT_TRUE(g_dialogPanel->IsShown());
    EXPECT_TRUE(modals.shown.empty());
}
