#pragma once
// The rate timer of the main window: the frame rates each stream window paints,
// and the frame-rate log that "/logframerate" names. The main window owns it
// and forwards its timer's ticks; the log's batch rules are in FrameRateLog.h.
#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/file.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>

class FrameRates {
public:
    // owner gets the timer's ticks, with timerId.
    FrameRates(wxEvtHandler* owner, int timerId);

    // Opens the log in append mode; a file that cannot be opened leaves logging off.
    void OpenLogFile(const wxString& path);
    void CloseLogFile();
    // One tick of the rate timer: the shown rates, then a log batch when one is due.
    void Tick();

    wxTimer& Timer() { return m_rateTimer; }
    // Closed means no logging; a layout restore writes its line to it too.
    wxFile& LogFile() { return m_logFile; }
    std::int64_t LogInterval() const { return m_logInterval; }
    void SetLogInterval(std::int64_t ms) { m_logInterval = ms; }
    const wxDateTime& LastLogTime() const { return m_lastLogTime; }
    void SetLastLogTime(const wxDateTime& when) { m_lastLogTime = when; }

private:
    wxTimer m_rateTimer;
    wxFile m_logFile;
    std::int64_t m_logInterval;  // between batches, either sign
    wxDateTime m_lastLogTime;    // of the last batch; the construction time at first
};
