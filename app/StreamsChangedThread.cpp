#include "StreamsChangedThread.h"

#include <wx/event.h>

#include "app/tsFrame.h"
#include "platform/Event.h"
#include "wall/CustomEvents.h"

void WatchStreamsChanged(wxEvtHandler* target, HANDLE stop, HANDLE streamsChanged)
{
    // The stop event comes first, so that it counts when both are set.
    HANDLE events[2] = {stop, streamsChanged};
    while (WaitForMultipleObjects(2, events, INFINITE) == WAIT_OBJECT_0 + 1) {
        // Reset before queueing: a batch merged after the reset signals again and
        // brings another refresh, so none is lost to a refresh that had already
        // read the table. Resetting after the queueing could wipe that signal.
        ResetEvent(streamsChanged);
        wxCommandEvent changed(tsEVT_STREAMS_CHANGED, 0);
        target->AddPendingEvent(changed);
    }
}

int StreamsChangedThreadProc(HANDLE stop)
{
    // Both are set before the thread starts and outlive it: the close sequence
    // stops the thread before it shuts the binding down.
    const HANDLE streamsChanged = g_vwAPI ? g_vwAPI->GetStreamsChangedEvent() : nullptr;
    WatchStreamsChanged(g_mainFrame, stop, streamsChanged);
    return 1;
}

void tsFrame::StartStreamsChangedThread()
{
    if (m_streamsChangedThread.joinable())
        return;
    m_streamsChangedStop = CreateEvent(true, false);
    m_streamsChangedThread = std::thread(StreamsChangedThreadProc, m_streamsChangedStop);
}

void tsFrame::StopStreamsChangedThread()
{
    if (m_streamsChangedStop)
        SetEvent(m_streamsChangedStop);
    if (m_streamsChangedThread.joinable())
        m_streamsChangedThread.join();
    if (m_streamsChangedStop) {
        CloseHandle(m_streamsChangedStop);
        m_streamsChangedStop = nullptr;
    }
}

void tsFrame::OnStreamsChanged(wxCommandEvent&)
{
    // May arrive after the close sequence, queued before it.
    if (!g_vwAPI)
        return;
    RefreshInputList(true);
}
