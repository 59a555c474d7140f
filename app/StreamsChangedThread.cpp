#include "StreamsChangedThread.h"

#include <wx/event.h>

#include "CustomEvents.h"
#include "platform/Event.h"

void StreamsChangedThread::Start(wxEvtHandler* target, HANDLE streamsChanged)
{
    if (m_thread.joinable())
        return;
    m_stop = CreateEvent(true, false);
    m_thread = std::thread(&StreamsChangedThread::Run, target, m_stop, streamsChanged);
}

void StreamsChangedThread::Stop()
{
    if (m_stop)
        SetEvent(m_stop);
    if (m_thread.joinable())
        m_thread.join();
    if (m_stop) {
        CloseHandle(m_stop);
        m_stop = nullptr;
    }
}

void StreamsChangedThread::Run(wxEvtHandler* target, HANDLE stop, HANDLE streamsChanged)
{
    // The stop event comes first, so that it counts when both are set. Without
    // a streams-changed event the wait fails at once and the thread ends.
    HANDLE events[2] = {stop, streamsChanged};
    while (WaitForMultipleObjects(2, events, INFINITE) == WAIT_OBJECT_0 + 1) {
        wxCommandEvent changed(tsEVT_STREAMS_CHANGED, 0);
        target->AddPendingEvent(changed);
        ResetEvent(streamsChanged);
    }
}
