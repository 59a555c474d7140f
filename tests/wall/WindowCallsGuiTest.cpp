// The window calls on the toolkit's X11 windows: handles, the geometry the
// binding reads, the border change, and a caption drag of a hidden window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/WindowGeometry.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"

namespace {

constexpr long kBorderless = wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
constexpr long kBordered =
    wxCAPTION | wxCLIP_CHILDREN | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR;

// _MOTIF_WM_HINTS as xprop shows it: flags, functions, decorations, ...
struct MotifHints {
    bool present = false;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};

MotifHints ReadMotifHints(HWND window)
{
    MotifHints hints;
    const std::string text = XProperty(window, "_MOTIF_WM_HINTS");
    const std::size_t equals = text.find(" = ");
    if (equals == std::string::npos)
        return hints;
    std::istringstream in(text.substr(equals + 3));
    std::string flags, functions, decorations;
    std::getline(in, flags, ',');
    std::getline(in, functions, ',');
    std::getline(in, decorations, ',');
    hints.present = true;
    hints.functions = std::strtoul(functions.c_str(), nullptr, 0);
    hints.decorations = std::strtoul(decorations.c_str(), nullptr, 0);
    return hints;
}

// The Motif bits: functions resize 2, move 4, minimize 8, maximize 16, close
// 32; decorations border 2, resize handle 4, title 8, menu 16, minimize 32, maximize 64.
constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMinimize = 32;

class WindowCallsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        PumpEvents();
    }

    wxFrame* NewFrame(const wxPoint& position, const wxSize& size, long style = kBorderless)
    {
        return new wxFrame(nullptr, wxID_ANY, "test", position, size, style, "frame");
    }
};

TEST_F(WindowCallsTest, HandleIsTheX11IdOfTheRealizedWindowAndFindsItBack)
{
    wxFrame* frame = NewFrame(wxPoint(100, 100), wxSize(300, 200));
    wxFrame* other = NewFrame(wxPoint(500, 100), wxSize(300, 200));
    // Not shown yet: taking the handle realizes the window.
    const HWND handle = GetWindowHandle(frame);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(GetWindowHandle(other), handle);
    EXPECT_EQ(GetWindowHandle(frame), handle);
    EXPECT_NE(MapState(handle), "") << "xwininfo knows no window " << handle;

    EXPECT_EQ(FindWindowByHandle(handle), frame);
    EXPECT_EQ(FindWindowByHandle(GetWindowHandle(other)), other);
    EXPECT_EQ(FindWindowByHandle(0), nullptr);
    EXPECT_EQ(FindWindowByHandle(handle + 0x7777), nullptr);
    EXPECT_EQ(GetWindowHandle(nullptr), 0u);

    frame->Destroy();
    PumpEvents();
    EXPECT_EQ(FindWindowByHandle(handle), nullptr);
}

// From gdk/gdkx.h, whose X11 macros clash with the test framework's names.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

// The X11 id of a shown window, read from the toolkit without GetWindowHandle.
HWND ShownWindowXid(wxFrame* frame)
{
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    return window ? static_cast<HWND>(gdk_x11_window_get_xid(window)) : 0;
}

// Many windows, some of whose handles were taken through GetWindowHandle and
// some only shown (as the main window is): each handle finds its own window,
// also after a style change; a window deleted outright is not found at once,
// before the X server has reported the destruction.
TEST_F(WindowCallsTest, EveryHandleFindsItsOwnWindowAmongManyAndNoneOnceDestroyed)
{
    constexpr int kFrames = 120;
    std::vector<wxFrame*> frames;
    std::vector<HWND> handles;
    for (int i = 0; i < kFrames; ++i) {
        wxFrame* frame = NewFrame(wxPoint(10 + i, 10 + i), wxSize(100, 80));
        if (i % 2 == 0) {
            handles.push_back(GetWindowHandle(frame));
        } else {
            frame->Show();
            handles.push_back(0);
        }
        frames.push_back(frame);
    }
    PumpEvents();
    for (int i = 1; i < kFrames; i += 2)
        handles[i] = ShownWindowXid(frames[i]);
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_NE(handles[i], 0u) << i;
        EXPECT_EQ(FindWindowByHandle(handles[i]), frames[i]) << i;
    }

    ApplyFrameStyle(frames[4], kBordered);
    frames[4]->Show();
    PumpEvents();
    EXPECT_EQ(FindWindowByHandle(handles[4]), frames[4]);

    // Deleted outright: the display may still know the id until its next events.
    for (int i : {6, 7}) {
        delete frames[i];
        frames[i] = nullptr;
        EXPECT_EQ(FindWindowByHandle(handles[i]), nullptr) << i;
    }
    for (int i = 10; i < kFrames; i += 3) {
        frames[i]->Destroy();
        frames[i] = nullptr;
    }
    PumpEvents();
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(FindWindowByHandle(handles[i]), frames[i]) << i;
}

TEST_F(WindowCallsTest, GeometryProviderAnswersOuterRectangleAndClientSizeOnTheGuiThreadOnly)
{
    InstallWindowGeometryProvider();
    wxFrame* frame = NewFrame(wxPoint(120, 80), wxSize(320, 200));
    frame->Show();
    PumpEvents();
    const HWND handle = GetWindowHandle(frame);

    RECT outer{};
    ASSERT_TRUE(GetWindowRect(handle, &outer));
    EXPECT_EQ(outer.left, 120);
    EXPECT_EQ(outer.top, 80);
    EXPECT_EQ(outer.right, 440);
    EXPECT_EQ(outer.bottom, 280);
    RECT client{};
    ASSERT_TRUE(GetClientRect(handle, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);

    frame->SetSize(1800, 500, 400, 250);
    PumpEvents();
    ASSERT_TRUE(GetWindowRect(handle, &outer));
    EXPECT_EQ(outer.left, 1800);
    EXPECT_EQ(outer.right, 2200);
    EXPECT_EQ(outer.bottom, 750);

    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(GetWindowRect(handle + 0x7777, &untouched));
    EXPECT_EQ(untouched.left, 1);

    bool answeredElsewhere = true;
    std::thread([&] {
        RECT r{};
        answeredElsewhere = GetWindowRect(handle, &r);
    }).join();
    EXPECT_FALSE(answeredElsewhere);
}

TEST_F(WindowCallsTest, FrameStyleChangesDecorationsFunctionsTypeAndResizingButNotTheHandle)
{
    wxFrame* frame = NewFrame(wxPoint(200, 200), wxSize(300, 200));
    PrepareFrame(frame);
    frame->Show();
    PumpEvents();
    const HWND handle = GetWindowHandle(frame);
    const MotifHints before = ReadMotifHints(handle);
    ASSERT_TRUE(before.present);
    EXPECT_EQ(before.decorations, 0u);
    // A tool window is an ordinary one out of the task bar and the pager (a
    // utility window would be stacked above the stay-on-top main window).
    EXPECT_NE(XProperty(handle, "_NET_WM_WINDOW_TYPE").find("NORMAL"), std::string::npos);
    EXPECT_NE(XProperty(handle, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);
    EXPECT_NE(XProperty(handle, "_NET_WM_STATE").find("SKIP_PAGER"), std::string::npos);

    frame->Hide();
    ApplyFrameStyle(frame, kBordered);
    frame->Show();
    PumpEvents();
    EXPECT_EQ(GetWindowHandle(frame), handle);
    const MotifHints bordered = ReadMotifHints(handle);
    EXPECT_EQ(bordered.decorations & (kDecorBorder | kDecorTitle | kDecorResize),
              kDecorBorder | kDecorTitle | kDecorResize);
    EXPECT_EQ(bordered.decorations & kDecorMinimize, 0u);
    EXPECT_EQ(bordered.functions & (kFuncMove | kFuncResize | kFuncClose | kFuncMaximize),
              kFuncMove | kFuncResize | kFuncClose | kFuncMaximize);
    EXPECT_EQ(bordered.functions & kFuncMinimize, 0u);
    EXPECT_NE(XProperty(handle, "_NET_WM_WINDOW_TYPE").find("NORMAL"), std::string::npos);
    EXPECT_NE(XProperty(handle, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);
    // Resizable now, also smaller than it was.
    EXPECT_EQ(XProperty(handle, "WM_NORMAL_HINTS").find("maximum size"), std::string::npos);
    EXPECT_EQ(frame->GetClientSize(), wxSize(300, 200));
    frame->SetSize(frame->GetPosition().x, frame->GetPosition().y, 150, 100);
    PumpUntil([&] { return frame->GetClientSize() == wxSize(150, 100); });
    EXPECT_EQ(frame->GetClientSize(), wxSize(150, 100));

    frame->Hide();
    ApplyFrameStyle(frame, kBorderless);
    frame->Show();
    PumpEvents();
    EXPECT_EQ(GetWindowHandle(frame), handle);
    EXPECT_EQ(ReadMotifHints(handle).decorations, 0u);
    EXPECT_NE(XProperty(handle, "_NET_WM_WINDOW_TYPE").find("NORMAL"), std::string::npos);
    EXPECT_NE(XProperty(handle, "_NET_WM_STATE").find("SKIP_PAGER"), std::string::npos);
    EXPECT_EQ(frame->GetClientSize(), wxSize(150, 100));
}

TEST_F(WindowCallsTest, CaptionDragOfHiddenWindowDoesNothing)
{
    wxFrame* frame = NewFrame(wxPoint(100, 100), wxSize(300, 200));
    StartCaptionDrag(frame, wxPoint(150, 150));
    EXPECT_FALSE(frame->HasCapture());
    StartCaptionDrag(nullptr, wxPoint(0, 0));
}

}  // namespace
