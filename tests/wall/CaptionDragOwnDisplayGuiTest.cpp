// The caption drag without a window manager, with a real press, moves and
// release through the X server (on a display of the test's own).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

class CaptionDragTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        PumpEvents();
    }

    wxFrame* NewFrame(const wxPoint& position, const wxSize& size)
    {
        return new wxFrame(nullptr, wxID_ANY, "test", position, size,
                           wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "frame");
    }
};

// Stands for the stream window's left press: the drag starts at the press.
void StartDragOnPress(wxMouseEvent& event)
{
    auto* frame = static_cast<wxFrame*>(event.GetEventObject());
    StartCaptionDrag(frame, frame->ClientToScreen(event.GetPosition()));
}

TEST_F(CaptionDragTest, CaptionDragWithoutWindowManagerFollowsThePointerUntilRelease)
{
    if (WindowManagerRuns())
        GTEST_SKIP() << "a window manager moves the window itself";
    wxFrame* frame = NewFrame(wxPoint(2600, 1700), wxSize(300, 200));
    frame->Bind(wxEVT_LEFT_DOWN, &StartDragOnPress);
    int motionsSeenByWindow = 0;
    frame->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        ++motionsSeenByWindow;
        event.Skip();
    });
    // On top: the press must reach it.
    frame->Show();
    PumpEvents(std::chrono::milliseconds(100));
    frame->Raise();
    PumpEvents(std::chrono::milliseconds(50));

    wxUIActionSimulator mouse;
    mouse.MouseMove(2650, 1750);
    PumpEvents(std::chrono::milliseconds(50));
    mouse.MouseDown();
    PumpEvents(std::chrono::milliseconds(50));
    ASSERT_TRUE(frame->HasCapture());
    motionsSeenByWindow = 0;
    mouse.MouseMove(2800, 1820);
    PumpUntil([&] { return frame->GetPosition() == wxPoint(2750, 1770); });
    mouse.MouseMove(2900, 1900);
    PumpUntil([&] { return frame->GetPosition() == wxPoint(2850, 1850); });
    EXPECT_EQ(frame->GetPosition(), wxPoint(2850, 1850));
    // The drag's own handler ran first; the handlers bound before it see no motion.
    EXPECT_EQ(motionsSeenByWindow, 0);

    mouse.MouseUp();
    PumpEvents(std::chrono::milliseconds(50));
    EXPECT_FALSE(frame->HasCapture());
    mouse.MouseMove(2920, 1920);
    PumpEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(frame->GetPosition(), wxPoint(2850, 1850));
}

}  // namespace
