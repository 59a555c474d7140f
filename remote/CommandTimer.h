#pragma once
// The main window's command timer: serves the remote requests that the client
// threads hand over (CommandHandOff.h) on the GUI thread. The main window owns
// it and forwards the timer's ticks.
#include <wx/timer.h>

class wxWindow;

class CommandTimer {
public:
    // window: the main window, which gets the timer's ticks (timerId) and the
    // layout loads. The newest command timer is the one a client wakes.
    CommandTimer(wxWindow* window, int timerId);
    ~CommandTimer();
    CommandTimer(const CommandTimer&) = delete;
    CommandTimer& operator=(const CommandTimer&) = delete;

    // One tick: at most one request served; the timer stops once none is pending.
    void Serve();

    wxTimer& Timer() { return m_commandTimer; }

private:
    wxWindow* m_window;
    wxTimer m_commandTimer;
};

// Starts the command timer from any thread (a client raised a request).
void WakeCommandTimer();
