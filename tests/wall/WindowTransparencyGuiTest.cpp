// Translucent windows: the opacity the compositor reads.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/WindowTransparency.h"

namespace {

// 180 of 255 as the 32-bit fraction of _NET_WM_WINDOW_OPACITY.
constexpr long long kOpacity180 = 0xB4B4B4B4LL;

// Every frame here is a parentless top-level window, so TearDown destroys all top-level windows
// and pumps events so that the deferred destruction runs before the next test.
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
    // The hidden frame has never been shown, yet its handle must already carry the property: the
    // checks below read it while the frame is still hidden and again after it is shown.
    SetWindowTransparency(hidden, 180);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), kOpacity180);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(hidden)), kOpacity180);
    EXPECT_FALSE(hidden->IsShown());

    hidden->Show();
    PumpEvents();
    EXPECT_EQ(WindowOpacity(GetWindowHandle(hidden)), kOpacity180);

    // Level 0 writes a zero opacity, which differs from the -1 that WindowOpacity reports once the
    // property is gone.
    SetWindowTransparency(shown, 0);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), 0);
    // Opaque: the property goes.
    SetWindowTransparency(shown, 255);
    EXPECT_EQ(WindowOpacity(GetWindowHandle(shown)), -1);
    // A null window must be accepted without a crash; nothing else is checked.
    SetWindowTransparency(nullptr, 100);
}

}  // namespace
