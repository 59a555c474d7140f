/*
 * Tests WatchStreamsChanged, which runs on its own thread with a receiver, a stop handle and a
 * changed handle, and turns each signal of the changed handle into one tsEVT_STREAMS_CHANGED
 * command event queued to the receiver. The receiver's bound handler counts the events only when
 * the main thread pumps them, so every check waits through PumpUntil or PumpEvents. The watcher
 * must be stopped and joined before the receiver goes out of scope. The last test pins the custom
 * event numbers and checks that a cloned wxInputEvent keeps its payload and type.
 */
#include <gtest/gtest.h>
#include <wx/event.h>

#include <atomic>
#include <thread>

#include "app/StreamsChangedThread.h"
#include "platform/Event.h"
#include "tests/gui/GuiTestSupport.h"
#include "wall/CustomEvents.h"

namespace {

class Receiver : public wxEvtHandler {
public:
    // The handler is bound in the constructor, so every event queued to this handler is counted
    // once the main thread processes it.
    Receiver() { Bind(wxEventTypeTag<wxCommandEvent>(tsEVT_STREAMS_CHANGED), &Receiver::OnChanged, this); }
    void OnChanged(wxCommandEvent& event)
    {
        ++received;
        // The watcher's events carry id 0, so any other value here means some other sender.
        lastId = event.GetId();
    }
    int received = 0;
    int lastId = -1;
};

}  // namespace

TEST(StreamsChangedWatch, QueuesOneEventPerSignalAndResetsIt)
{
    HANDLE changed = CreateEvent(true, false);
    Receiver receiver;
    HANDLE stop = CreateEvent(true, false);
    // The thread holds a raw pointer to the receiver, which therefore has to outlive it; the join
    // below ensures this.
    std::thread thread(WatchStreamsChanged, &receiver, stop, changed);
    SetEvent(changed);
    EXPECT_TRUE(PumpUntil([&] { return receiver.received >= 1; }));
    EXPECT_EQ(receiver.lastId, 0);
    // Waits until the changed handle is unsignalled again. Without this wait, the next SetEvent
    // could land on a handle that is still signalled, and the second count would not prove that a
    // second signal was seen.
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(changed, 0) == WAIT_TIMEOUT; }));
    SetEvent(changed);
    EXPECT_TRUE(PumpUntil([&] { return receiver.received >= 2; }));
    // Stop comes first, then the join; after that no watcher is left to react to the final signal.
    SetEvent(stop);
    thread.join();
    // Nothing is queued once stopped.
    SetEvent(changed);
    // Gives any stray queued event time to arrive before the count is checked.
    PumpEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(receiver.received, 2);
    CloseHandle(changed);
    CloseHandle(stop);
}

// A batch that the library merges and signals while the thread is queueing,
// after the queued refresh has already read the table: the thread must queue
// another refresh, or the last batch is never shown.
class SignalsWhileQueueing : public Receiver {
public:
    explicit SignalsWhileQueueing(HANDLE changed) : m_changed(changed) {}
    // The watcher calls this when it queues a refresh. Setting changed only after the event is
    // queued places the new signal between the queueing and the watcher's next wait.
    void AddPendingEvent(const wxEvent& event) override
    {
        Receiver::AddPendingEvent(event);
        if (m_signalsLeft > 0) {
            --m_signalsLeft;
            SetEvent(m_changed);
        }
    }

private:
    HANDLE m_changed;
    // Only one extra signal is sent, so the watcher should queue exactly two events rather than
    // keep feeding itself.
    int m_signalsLeft = 1;
};

TEST(StreamsChangedWatch, ASignalWhileQueueingBringsAnotherRefresh)
{
    HANDLE changed = CreateEvent(true, false);
    HANDLE stop = CreateEvent(true, false);
    SignalsWhileQueueing receiver(changed);
    std::thread thread(WatchStreamsChanged, &receiver, stop, changed);
    SetEvent(changed);
    EXPECT_TRUE(PumpUntil([&] { return receiver.received >= 2; }));
    SetEvent(stop);
    thread.join();
    PumpEvents(std::chrono::milliseconds(50));
    // The extra signal brings one more refresh and no more: two events in all.
    EXPECT_EQ(receiver.received, 2);
    CloseHandle(changed);
    CloseHandle(stop);
}

TEST(StreamsChangedWatch, WithoutAnEventItEndsAtOnce)
{
    Receiver receiver;
    HANDLE stop = CreateEvent(true, false);
    // With a null changed handle the watcher returns by itself; if it waited for stop, this join
    // would hang.
    std::thread thread(WatchStreamsChanged, &receiver, stop, nullptr);
    thread.join();  // ends by itself, without the stop event
    CloseHandle(stop);
    PumpEvents();
    EXPECT_EQ(receiver.received, 0);
}

TEST(CustomEvents, NumbersAndTheInputEventCopy)
{
    EXPECT_EQ(tsEVT_LOAD_LAYOUT, 15401);
    EXPECT_EQ(tsEVT_STREAMS_CHANGED, 15403);
    EXPECT_EQ(tsEVT_CALIBRATION_CHANGED, 15404);
    EXPECT_EQ(tsEVT_COLOR_CHANGED, 15405);
    wxInputEvent event(tsEVT_COLOR_CHANGED);
    event.m_input = 7;
    // Clone must return the derived type with m_input, the event type and the default id 0 intact.
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* input = dynamic_cast<wxInputEvent*>(copy.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->m_input, 7);
    EXPECT_EQ(input->GetEventType(), tsEVT_COLOR_CHANGED);
    EXPECT_EQ(input->GetId(), 0);
}
