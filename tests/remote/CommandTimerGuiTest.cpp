// The command timer serving a remote client's window request on the GUI
// thread: the window it opens is the one the client asked for, made and
// attached in the same calls to the wall as every other stream window.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/tsFrame.h"
#include "remote/CommandHandOff.h"
#include "remote/CommandTimer.h"
#include "remote/ProgramRemoteHost.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"

namespace {

class CommandTimerTest : public MainWindowTest {
protected:
    // Posts the request as a client thread does and serves it here, as the
    // timer's ticks would; the client's result.
    bool OpenAsClient(const RemoteWindowRecord& record)
    {
        ProgramRemoteHost host(DataDir("Layouts"), DataDir("image.jpg"));
        std::atomic<bool> done{false};
        bool opened = false;
        std::thread client([&] {
            opened = host.OpenWindow(record);
            done = true;
        });
        const bool served = PumpUntil([&] {
            g_mainFrame->GetCommandTimer().Serve();
            return done.load();
        });
        if (!served)
            StopListening();  // lets the client give up
        client.join();
        return served && opened;
    }
};

TEST_F(CommandTimerTest, ARemoteOpenMakesTheWindowAskedForAndAttachesTheWholeInput)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        RemoteWindowRecord record;
    };
    // Every field its own value, so that two swapped fields show.
    const std::vector<Case> cases = {
        {"its own id, rate and prescale", {1, 120, 80, 400, 300, 25, 320, 240, 6001}},
        {"the toolkit's id, the input's own rate", {0, 600, 40, 352, 288, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteWindowRecord& r = c.record;
        const std::size_t before = g_frameList.GetCount();
        const std::size_t mark = Mark();
        ASSERT_TRUE(OpenAsClient(r));
        ASSERT_EQ(g_frameList.GetCount(), before + 1);
        StreamFrame* frame = g_frameList.GetLast()->GetData();
        EXPECT_EQ(frame->GetTitle(), wxString::Format("Input %d", r.input));
        EXPECT_EQ(frame->m_input, static_cast<unsigned>(r.input));
        EXPECT_EQ(frame->GetPosition(), wxPoint(r.x, r.y));
        EXPECT_EQ(frame->GetSize(), wxSize(r.width, r.height));
        EXPECT_EQ(frame->m_frameRate, r.frameRate);
        EXPECT_EQ(frame->m_prescaleWidth, r.prescaleWidth);
        EXPECT_EQ(frame->m_prescaleHeight, r.prescaleHeight);
        if (r.windowId != -1) {
            EXPECT_EQ(frame->GetId(), r.windowId);
        }
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "SetStream", "AttachStream"}));
        const std::vector<LoggedCall> attached = CallsNamed(CallsFrom(mark), "AttachStream");
        ASSERT_EQ(attached.size(), 1u) << "the whole input";
        EXPECT_EQ(attached[0].Arg("window"), std::to_string(frame->GetHWND()));
        EXPECT_EQ(g_openWindowRequest.load(), 0);
    }
}

}  // namespace
