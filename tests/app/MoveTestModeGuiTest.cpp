// The move test as the main window's idle handler runs it: every stream window
// steps and bounces off the wall desktop's edges; without the mode nothing moves.
#include <gtest/gtest.h>
#include <wx/event.h>

#include "app/tsFrame.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

class MoveTestRun : public MainWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    static void Idle()
    {
        wxIdleEvent idle;
        g_mainFrame->ProcessWindowEvent(idle);
    }
};

TEST_F(MoveTestRun, WindowsStepOnIdleAndTurnAtTheEdges)
{
    const int width = g_vwAPI->m_desktop.width;
    StreamFrame* free = OpenAttachedStreamWindow(0, wxPoint(100, 100), wxSize(200, 100));
    StreamFrame* atRight = OpenAttachedStreamWindow(1, wxPoint(width - 102, 300), wxSize(100, 100));
    ASSERT_NE(free, nullptr);
    ASSERT_NE(atRight, nullptr);
    free->m_bounceX = 5;
    free->m_bounceY = -3;
    atRight->m_bounceX = 5;
    atRight->m_bounceY = 5;

    Idle();  // not in the move test: nothing moves
    EXPECT_EQ(free->GetPosition(), wxPoint(100, 100));

    g_testMove = true;
    Idle();
    EXPECT_EQ(free->GetPosition(), wxPoint(105, 97));
    EXPECT_EQ(atRight->GetPosition(), wxPoint(width - 102, 305));
    EXPECT_EQ(atRight->m_bounceX, -5);
    EXPECT_EQ(atRight->m_bounceY, 5);
    EXPECT_EQ(free->GetSize(), wxSize(200, 100));
    Idle();
    EXPECT_EQ(atRight->GetPosition(), wxPoint(width - 107, 310));
    g_testMove = false;
}

}  // namespace
