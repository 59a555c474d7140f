#pragma once
// Turns the binding's streams-changed signal into a queued tsEVT_STREAMS_CHANGED
// event for the main window, so that the input labels are rebuilt on the GUI thread.
#include <thread>

#include "platform/WinTypes.h"

class wxEvtHandler;

class StreamsChangedThread {
public:
    StreamsChangedThread() = default;
    ~StreamsChangedThread() { Stop(); }
    StreamsChangedThread(const StreamsChangedThread&) = delete;
    StreamsChangedThread& operator=(const StreamsChangedThread&) = delete;

    // Starts waiting on streamsChanged (a manual-reset event; null on a wall
    // without inputs, which ends the thread at once) for target.
    void Start(wxEvtHandler* target, HANDLE streamsChanged);
    // Signals the stop event and waits for the thread; returns at once when none runs.
    void Stop();
    bool Running() const { return m_thread.joinable(); }

private:
    static void Run(wxEvtHandler* target, HANDLE stop, HANDLE streamsChanged);

    std::thread m_thread;
    HANDLE m_stop = nullptr;
};
