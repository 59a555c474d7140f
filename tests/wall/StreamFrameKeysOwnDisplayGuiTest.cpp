// The stream window's keys pressed for real: xdotool's key presses go through
// the X server to the focused window, as an operator's keyboard does, and the
// toolkit must route them to the window's key handler by itself.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"

namespace {

std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class StreamFrameKeysTest : public WallWindowTest {
protected:
    void SetUp() override { Start("mixed-inputs.ini"); }

    static bool Xdotool(const std::string& arguments)
    {
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The X server's keyboard focus on the window, as a click gives it.
    static bool Focus(StreamFrame* frame)
    {
        PumpEvents(std::chrono::milliseconds(50));
        const bool focused = Xdotool("windowfocus --sync " + std::to_string(frame->GetHWND()));
        PumpEvents(std::chrono::milliseconds(50));
        return focused;
    }
};

TEST_F(StreamFrameKeysTest, ArrowsMoveAndModifiedArrowsResizeTheFocusedWindow)
{
    struct Case {
        const char* keys;
        wxRect expected;
    };
    const wxRect start(200, 150, 400, 300);
    const std::vector<Case> cases = {
        {"Right", wxRect(201, 150, 400, 300)},      {"Left", wxRect(199, 150, 400, 300)},
        {"Up", wxRect(200, 149, 400, 300)},         {"Down", wxRect(200, 151, 400, 300)},
        {"shift+Up", wxRect(200, 150, 400, 299)},   {"shift+Down", wxRect(200, 150, 400, 301)},
        {"shift+Left", wxRect(200, 150, 399, 300)}, {"shift+Right", wxRect(200, 150, 401, 300)},
        {"ctrl+Right", wxRect(200, 150, 401, 300)}, {"Right Right Down", wxRect(202, 151, 400, 300)},
    };
    StreamFrame* frame = OpenStreamWindow(0, start.GetPosition(), start.GetSize());
    ASSERT_TRUE(Focus(frame));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        frame->SetSize(start);
        ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == start; }));
        ASSERT_TRUE(Xdotool(std::string("key --delay 20 ") + c.keys));
        EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == c.expected; })) << Text(frame->GetRect());
    }
}

TEST_F(StreamFrameKeysTest, EnterSwitchesTheBorderAndTheKeysStillWorkAfterwards)
{
    StreamFrame* frame = OpenStreamWindow(0, wxPoint(300, 250), wxSize(400, 300));
    ASSERT_TRUE(Focus(frame));
    ASSERT_TRUE(Xdotool("key Return"));
    EXPECT_TRUE(PumpUntil([&] { return frame->m_bordered && frame->IsShownOnScreen(); }));
    // The switch hides and shows the window, which loses the server's focus
    // (there is no window manager to give it back): the operator clicks it again.
    ASSERT_TRUE(Focus(frame));
    const wxRect before = frame->GetRect();
    ASSERT_TRUE(Xdotool("key Down"));
    EXPECT_TRUE(PumpUntil([&] {
        return frame->GetRect() == wxRect(before.x, before.y + 1, before.width, before.height);
    })) << Text(before)
        << " became " << Text(frame->GetRect());
    ASSERT_TRUE(Xdotool("key KP_Enter"));
    EXPECT_TRUE(PumpUntil([&] { return !frame->m_bordered; })) << "the keypad's Enter switches it back";
}

}  // namespace
