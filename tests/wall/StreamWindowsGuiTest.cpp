// The window operations every creator shares, on the simulated wall: a stream
// window made in two steps (listed first, shown and attached later) and the
// closers of every stream window and every preview, which must empty their
// list even where a window's close handler leaves it listed.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WindowLists.h"

namespace {

class StreamWindowsTest : public WallWindowTest {};

TEST_F(StreamWindowsTest, AWindowIsListedBeforeItIsShownAndAttachedWithItsSpec)
{
    Start();
    StreamWindowSpec spec;
    spec.input = 2;
    spec.id = 7123;
    spec.position = wxPoint(150, 160);
    spec.size = wxSize(480, 270);
    spec.frameRate = 25;
    spec.prescale = PrescaleSize{320, 180};
    spec.region = RECT{10, 20, 330, 200};
    for (const bool underLock : {false, true}) {
        SCOPED_TRACE(underLock ? "under the stream lock" : "without the lock");
        const std::size_t mark = Mark();
        StreamFrame* frame = CreateStreamWindow(spec, underLock);
        ASSERT_EQ(g_frameList.GetLast()->GetData(), frame);
        EXPECT_FALSE(frame->IsShown());
        EXPECT_TRUE(CallsNamed(CallsFrom(mark), "AttachStreamRegion").empty()) << "nothing attached yet";
        ASSERT_TRUE(g_streamLock.try_lock()) << "the lock is let go once the window is listed";
        g_streamLock.unlock();
        EXPECT_EQ(frame->GetId(), 7123);
        EXPECT_EQ(frame->GetTitle(), "Input 2");
        EXPECT_EQ(frame->m_frameRate, 25);
        EXPECT_EQ(frame->m_prescaleWidth, 320);
        EXPECT_EQ(frame->m_prescaleHeight, 180);

        ShowAndAttachStreamWindow(*frame, spec);
        PumpEvents();
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetPosition(), wxPoint(150, 160));
        EXPECT_EQ(frame->GetSize(), wxSize(480, 270));
        const std::vector<LoggedCall> attached = CallsNamed(CallsFrom(mark), "AttachStreamRegion");
        ASSERT_EQ(attached.size(), 1u);
        EXPECT_EQ(attached[0].Arg("window"), std::to_string(frame->GetHWND()));
        EXPECT_EQ(attached[0].Arg("region"), "10,20,330,200");
        CloseAllStreamWindows();
    }
}

TEST_F(StreamWindowsTest, ClosingEveryStreamWindowDetachesEachInListOrderAndEmptiesTheList)
{
    Start();
    std::vector<wxWeakRef<StreamFrame>> windows;
    std::vector<std::string> handles;
    for (int i = 0; i < 3; ++i) {
        StreamFrame* frame = OpenStreamWindow(i, wxPoint(50 + 400 * i, 50), wxSize(320, 240));
        windows.emplace_back(frame);
        handles.push_back(std::to_string(frame->GetHWND()));
    }
    // The middle one already waits for its destruction: its close handler
    // returns at once and leaves it listed.
    windows[1]->Destroy();
    ASSERT_EQ(g_frameList.GetCount(), 3u);
    const std::size_t mark = Mark();

    CloseAllStreamWindows();
    EXPECT_TRUE(g_frameList.IsEmpty());
    std::vector<std::string> detached;
    for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "DetachStream"))
        detached.push_back(call.Arg("window"));
    EXPECT_EQ(detached, (std::vector<std::string>{handles[0], handles[2]}));
    PumpEvents();
    for (const wxWeakRef<StreamFrame>& window : windows)
        EXPECT_FALSE(window) << "every window is destroyed";
}

TEST_F(StreamWindowsTest, ClosingEveryPreviewEmptiesTheListAlsoOfAPreviewClosedBefore)
{
    Start();
    std::vector<wxWeakRef<PreviewFrame>> previews;
    for (int i = 0; i < 2; ++i) {
        auto* preview = new PreviewFrame(static_cast<std::uint32_t>(i), wxPoint(50 + 400 * i, 400), wxSize(320, 240),
                                         wxDEFAULT_FRAME_STYLE);
        g_previewFrameList.Append(preview);
        preview->Show();
        previews.emplace_back(preview);
    }
    // One whose close has run and that is listed again: its handler does nothing more.
    previews[0]->Close(true);
    ASSERT_TRUE(previews[0]->IsClosed());
    g_previewFrameList.Insert(previews[0].get());
    ASSERT_EQ(g_previewFrameList.GetCount(), 2u);

    CloseAllPreviews();
    EXPECT_TRUE(g_previewFrameList.IsEmpty());
    ASSERT_TRUE(previews[1]);
    EXPECT_TRUE(previews[1]->IsClosed());
    PumpEvents();
    for (const wxWeakRef<PreviewFrame>& preview : previews)
        EXPECT_FALSE(preview) << "every preview is destroyed";
}

// The close sequence blocks after closing the windows (it waits for the
// cameras): each window must be off the screen when its closer returns, not
// at the next turn of the event loop.
TEST_F(StreamWindowsTest, EveryCloserTakesItsWindowsOffTheScreenBeforeItReturns)
{
    Start();
    struct Case {
        const char* name;
        std::function<wxTopLevelWindow*(int)> open;
        std::function<void()> closeAll;
    };
    const std::vector<Case> cases = {
        {"stream windows", [this](int i) { return OpenStreamWindow(i, wxPoint(50 + 400 * i, 50), wxSize(320, 240)); },
         [] { CloseAllStreamWindows(); }},
        {"previews",
         [](int i) {
             auto* preview = new PreviewFrame(static_cast<std::uint32_t>(i), wxPoint(50 + 400 * i, 400),
                                              wxSize(320, 240), wxDEFAULT_FRAME_STYLE);
             g_previewFrameList.Append(preview);
             preview->Show();
             return preview;
         },
         [] { CloseAllPreviews(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HWND> handles;
        for (int i = 0; i < 2; ++i)
            handles.push_back(GetWindowHandle(c.open(i)));
        for (HWND handle : handles)
            ASSERT_TRUE(PumpUntil([&] { return MapState(handle) == "IsViewable"; })) << MapState(handle);

        c.closeAll();
        for (HWND handle : handles)
            EXPECT_EQ(MapStateAtServer(handle), "IsUnMapped");
        PumpEvents();
    }
}

}  // namespace
