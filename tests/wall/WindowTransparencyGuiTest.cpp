// Translucent windows: the layered style and the opacity the compositor reads.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/gui/User32.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/WindowTransparency.h"

namespace {

// 180 of 255 as the 32-bit fraction of _NET_WM_WINDOW_OPACITY.
constexpr long long kOpacity180 = 0xB4B4B4B4LL;

class WindowTransparencyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        PumpEvents();
    }

    wxFrame* NewFrame()
    {
        return new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), wxSize(200, 75), wxBORDER_NONE);
    }
};

TEST_F(WindowTransparencyTest, SetsTheOpacityPropertyOfShownAndHiddenWindows)
{
    wxFrame* shown = NewFrame();
    shown->Show();
    PumpEvents();
    wxFrame* hidden = NewFrame();

    SetWindowTransparency(shown, 180);
    SetWindowTransparency(hidden, 180);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), kOpacity180);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(hidden)), kOpacity180);
    EXPECT_FALSE(hidden->IsShown());

    hidden->Show();
    PumpEvents();
    EXPECT_EQ(WindowOpacity(GetWindowHandle(hidden)), kOpacity180);

    SetWindowTransparency(shown, 0);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), 0);
    // Opaque: the property goes.
    SetWindowTransparency(shown, 255);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), -1);
    SetWindowTransparency(nullptr, 100);
}

TEST_F(WindowTransparencyTest, MakesAWindowLayeredOnceAndKeepsAnExistingLayeredStyle)
{
    wxFrame* plain = NewFrame();
    const HWND handle = GetWindowHandle(plain);
    EXPECT_EQ(GetWindowLongA(handle, GWL_EXSTYLE), 0);
    SetWindowTransparency(plain, 200);
    EXPECT_EQ(GetWindowLongA(handle, GWL_EXSTYLE), WS_EX_LAYERED | WS_EX_STATICEDGE);

    wxFrame* layered = NewFrame();
    const HWND layeredHandle = GetWindowHandle(layered);
    SetWindowLongA(layeredHandle, GWL_EXSTYLE, WS_EX_LAYERED);
    SetWindowTransparency(layered, 200);
    EXPECT_EQ(GetWindowLongA(layeredHandle, GWL_EXSTYLE), WS_EX_LAYERED);
    EXPECT_NE(WindowOpacity(layeredHandle), -1);
}

TEST_F(WindowTransparencyTest, LayeredAttributesNeedALayeredOpenWindow)
{
    wxFrame* frame = NewFrame();
    const HWND handle = GetWindowHandle(frame);
    EXPECT_EQ(SetLayeredWindowAttributes(handle, 0, 100, LWA_ALPHA), 0);
    EXPECT_EQ(WindowOpacity(handle), -1);
    EXPECT_EQ(SetLayeredWindowAttributes(handle + 0x7777, 0, 100, LWA_ALPHA), 0);
    EXPECT_EQ(GetWindowLongA(handle, -16), 0) << "only the extended style is kept";
    EXPECT_EQ(User32Function("SetWindowPos"), nullptr);
    EXPECT_NE(User32Function("SetLayeredWindowAttributes"), nullptr);
}

}  // namespace
