// The GPU identify windows: one per output, all closing at the first key or
// mouse button on any of them.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <vector>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/IdentifyGPU.h"
#include "wall/WindowLists.h"

namespace {

// Opens identify windows the way the identify command does and tracks each one through a weak
// reference, which turns null once the window is destroyed; Open counts the windows still alive
// and Send feeds them a mouse event directly.
class IdentifyGPUTest : public WallWindowTest {
protected:
    // As the identify command makes them, at a quarter of each output's size.
    std::vector<wxWeakRef<tsIdentifyGPU>> OpenIdentifyWindows()
    {
        std::vector<wxWeakRef<tsIdentifyGPU>> windows;
        // One window per engine of the binding, so the window count follows the binding's engine
        // count.
        for (std::uint32_t i = 0; i < binding->m_engineCount; ++i) {
            const RECT& r = binding->m_engines[i].bounds;
            // Each window sits at its output's top-left corner at a quarter of its size, so a 1920
            // x 1080 output gets a 480 x 270 window.
            auto* window = new tsIdentifyGPU(nullptr, wxID_ANY, wxString::Format(" GPU %u ", i), wxPoint(r.left, r.top),
                                             wxSize((r.right - r.left) / 4, (r.bottom - r.top) / 4),
                                             wxBORDER_NONE | wxFRAME_NO_TASKBAR);
            // The red channel grows with the index (40 for the first window, 160 for the fourth),
            // so windows on neighbouring outputs are told apart.
            window->SetBackgroundColour(wxColour(40 * (i + 1), 90, 160));
            window->Show();
            // The close-all works from g_engineList, so a window left out of it would never be
            // closed with the others.
            g_engineList.Append(window);
            windows.emplace_back(window);
        }
        // Pumping lets the windows be realised and shown before any event is sent to them.
        PumpEvents();
        return windows;
    }

    static int Open(const std::vector<wxWeakRef<tsIdentifyGPU>>& windows)
    {
        int open = 0;
        for (const auto& window : windows)
            open += window ? 1 : 0;
        return open;
    }

    // ProcessEvent runs the handler synchronously, so g_engineList can be checked on the very next
    // line. A wheel event gets a rotation of 120, one notch, so it counts as a real turn.
    static void Send(wxWindow* window, wxEventType type)
    {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        if (type == wxEVT_MOUSEWHEEL)
            event.m_wheelRotation = 120;
        window->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(IdentifyGPUTest, AClickOnOneClosesEveryIdentifyWindowOfEverySet)
{
    Start("");
    std::vector<wxWeakRef<tsIdentifyGPU>> windows = OpenIdentifyWindows();
    // Each call adds one window per engine, so two calls give the eight entries asserted below.
    // The click on the fourth window must close both sets.
    const std::vector<wxWeakRef<tsIdentifyGPU>> second = OpenIdentifyWindows();
    windows.insert(windows.end(), second.begin(), second.end());
    ASSERT_EQ(g_engineList.GetCount(), 8u);
    EXPECT_EQ(windows[0]->GetName(), "frame");

    Send(windows[3], wxEVT_MOTION);
    EXPECT_EQ(g_engineList.GetCount(), 8u);
    Send(windows[3], wxEVT_LEFT_DOWN);
    EXPECT_TRUE(g_engineList.IsEmpty());
    // The release that follows finds nothing left to close.
    Send(windows[3], wxEVT_LEFT_UP);
    // The windows leave the list at once, but their destruction waits for the event loop, so the
    // weak references are polled until all are null.
    PumpUntil([&] { return Open(windows) == 0; });
    EXPECT_EQ(Open(windows), 0);
}

TEST_F(IdentifyGPUTest, ButtonEventsOfEveryButtonCloseAllWhileMotionWheelAndCrossingsDoNot)
{
    Start();
    const std::vector<wxEventType> closing = {wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,  wxEVT_LEFT_DCLICK,
                                              wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
                                              wxEVT_AUX1_DOWN,   wxEVT_AUX2_UP,  wxEVT_AUX2_DCLICK};
    const std::vector<wxEventType> harmless = {wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW};
    // With this start the binding has two engines, as the counts of 2 below show.
    std::vector<wxWeakRef<tsIdentifyGPU>> windows = OpenIdentifyWindows();
    for (wxEventType type : harmless)
        Send(windows[1], type);
    PumpEvents();
    EXPECT_EQ(Open(windows), 2);
    EXPECT_EQ(g_engineList.GetCount(), 2u);

    for (wxEventType type : closing) {
        SCOPED_TRACE(type);
        // A fresh set is opened for each event type; reassigning drops the references to the set
        // already closed.
        windows = OpenIdentifyWindows();
        Send(windows[1], type);
        EXPECT_TRUE(g_engineList.IsEmpty());
        PumpEvents();
        EXPECT_EQ(Open(windows), 0);
    }
}

TEST_F(IdentifyGPUTest, AKeyClosesAll)
{
    Start();
    std::vector<wxWeakRef<tsIdentifyGPU>> windows = OpenIdentifyWindows();
    // Any character closes the windows; 'x' has no special meaning.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'x';
    key.SetEventObject(windows[0]);
    windows[0]->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(g_engineList.IsEmpty());
    PumpEvents();
    EXPECT_EQ(Open(windows), 0);

    CloseIdentifyWindows();  // an empty list: nothing
    EXPECT_TRUE(g_engineList.IsEmpty());
}

TEST_F(IdentifyGPUTest, OneClosedByTheWindowManagerLeavesTheListAndTheOthersStillCloseTogether)
{
    Start("");
    std::vector<wxWeakRef<tsIdentifyGPU>> windows = OpenIdentifyWindows();
    ASSERT_EQ(g_engineList.GetCount(), 4u);
    // Close goes through the frame's close handling, the same path as a window-manager request,
    // rather than through the close-all.
    windows[1]->Close();  // as the manager's close request does
    PumpUntil([&] { return !windows[1]; });
    ASSERT_FALSE(windows[1]);
    // The closed window took itself out of the list, and the others keep their order, so the first
    // window is still at index 0.
    EXPECT_EQ(g_engineList.GetCount(), 3u);
    EXPECT_EQ(g_engineList.IndexOf(windows[0]), 0);

    CloseIdentifyWindows();
    PumpEvents();
    EXPECT_EQ(Open(windows), 0);
}

}  // namespace
