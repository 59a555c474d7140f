// What a stream window tells the binding after it moved or was resized, and
// the GPU labels it shows on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/GpuLabels.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

constexpr int kInput = 0;

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class StreamFrameMoveTest : public WallWindowTest {
protected:
    std::vector<bool> LabelsShown() const
    {
        std::vector<bool> shown;
        for (std::uint32_t i = 0; i < g_gpuLabelCount; ++i)
            shown.push_back(g_gpuLabels[i].label->IsShown());
        return shown;
    }
};

// The mixed wall: outputs 0 (0..1919) and 1 (1920..3839) side by side.
TEST_F(StreamFrameMoveTest, MovingShowsTheLabelsOfTheOutputsUnderTheWindowUntilTheNextIdle)
{
    Start();
    CreateGpuLabels();
    ASSERT_EQ(g_gpuLabelCount, 2u);
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(300, 200));
    EXPECT_EQ(LabelsShown(), (std::vector<bool>{false, false}));

    struct Case {
        int x;
        std::vector<bool> shown;
    };
    // The window's right edge counts as x + width - 1, an inclusive edge
    // tested against the outputs' exclusive ones: a window whose last column is
    // 1920 does not reach output 1, one column further it does.
    const std::vector<Case> cases = {
        {1800, {true, true}},  {2500, {false, true}}, {400, {true, false}},
        {1621, {true, false}}, {1622, {true, true}},  {1920, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        frame->SetPosition(wxPoint(c.x, 100));
        EXPECT_TRUE(frame->m_pending);
        EXPECT_EQ(LabelsShown(), c.shown);
        if (c.shown[1]) {
            EXPECT_EQ(MapState(GetWindowHandle(g_gpuLabels[1].label)), "IsViewable");
        }
        PumpEvents();
        EXPECT_FALSE(frame->m_pending);
        EXPECT_EQ(LabelsShown(), (std::vector<bool>{false, false}));
    }
}

TEST_F(StreamFrameMoveTest, IdleAfterAMoveUpdatesTheOutputBoundsFromTheOuterRectangle)
{
    Start("");  // 2 x 2 outputs of 1920 x 1080
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(300, 200));
    EXPECT_EQ(Text(Record(kInput).outputBounds), "0,0,1920,1080");

    std::size_t mark = Mark();
    frame->SetPosition(wxPoint(1800, 1000));
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "SetStream").empty()) << "the binding is told at the next idle";
    PumpEvents();
    const std::vector<LoggedCall> sent = CallsNamed(CallsFrom(mark), "SetStream");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Arg("outputBounds"), "0,0,3840,2160");

    // Resting: the idle handler has nothing more to do. The window now covers
    // the middle of the shared screen, where its pointer rests; the pointer's
    // entering (which reads the stream) comes with the X server's answer to
    // the move, so that answer is awaited first.
    ASSERT_TRUE(WaitUntilPlaced(frame));
    mark = Mark();
    PumpEvents(std::chrono::milliseconds(50));
    const std::vector<LoggedCall> resting = CallsFrom(mark);
    EXPECT_TRUE(resting.empty()) << "called while the window rests:\n" << CallLines(resting);
}

TEST_F(StreamFrameMoveTest, InTestModeAMoveShowsNoLabelAndUpdatesNothingButAResizeDoes)
{
    Start("");
    CreateGpuLabels();
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(300, 200));
    g_testMode = true;

    std::size_t mark = Mark();
    frame->SetPosition(wxPoint(1800, 100));
    EXPECT_FALSE(frame->m_pending);
    EXPECT_EQ(LabelsShown(), (std::vector<bool>(4, false)));
    PumpEvents();
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "SetStream").empty());
    EXPECT_EQ(Text(Record(kInput).outputBounds), "0,0,1920,1080");

    frame->SetSize(wxSize(400, 1100));
    EXPECT_EQ(LabelsShown(), (std::vector<bool>(4, false)));
    PumpEvents();
    const std::vector<LoggedCall> sent = CallsNamed(CallsFrom(mark), "SetStream");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Arg("outputBounds"), "0,0,3840,2160");
}

TEST_F(StreamFrameMoveTest, OnlyABorderlessWindowCountsForTheLargestWindow)
{
    for (const bool bordered : {false, true}) {
        SCOPED_TRACE(bordered ? "bordered" : "borderless");
        Start();
        StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(400, 300));
        EXPECT_EQ(State(kInput).largestWidth, 400);
        if (bordered) {
            frame->ToggleBorder();
            PumpEvents();
        }
        const std::size_t mark = Mark();
        frame->SetSize(wxSize(2000, 600));
        PumpUntil([&] { return frame->GetSize() == wxSize(2000, 600) && !frame->m_pending; });

        // Both forms report where they stand now.
        EXPECT_EQ(Text(Record(kInput).outputBounds), "0,0,3840,1080");
        EXPECT_FALSE(CallsNamed(CallsFrom(mark), "SetStream").empty());
        const StreamState state = State(kInput);
        if (bordered) {
            EXPECT_EQ(state.largestWidth, 400);
            EXPECT_EQ(state.largestHeight, 300);
        } else {
            EXPECT_EQ(state.largestWidth, 2000);
            EXPECT_EQ(state.largestHeight, 600);
            EXPECT_EQ(state.largestWidthWindow, frame->GetHWND());
        }
        Stop();
    }
}

}  // namespace
