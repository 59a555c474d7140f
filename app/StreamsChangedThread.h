#pragma once
// Turns the binding's streams-changed signal into a queued tsEVT_STREAMS_CHANGED
// event for the main window, so that the input labels are rebuilt on the GUI thread.
#include "platform/WinTypes.h"

class wxEvtHandler;

// Waits on the pair (stop, streamsChanged); for each signal of streamsChanged
// resets the signal and then queues one event to target. Returns when stop is
// signalled (it counts when both are) or the wait fails, which it does at once
// for a null streamsChanged: a wall without inputs has no such event.
void WatchStreamsChanged(wxEvtHandler* target, HANDLE stop, HANDLE streamsChanged);

// The thread body: watches the binding's event for the main window; returns 1.
int StreamsChangedThreadProc(HANDLE stop);
