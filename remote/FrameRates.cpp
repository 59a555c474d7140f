/*
 * On each rate-timer tick, queries each stream window's input for its rendered and captured rates
 * and stores them on the frame for painting. When the log file is open and a batch is due, it
 * queries the rates again and appends one batch built with FrameRateLog's rules.
 */
#include "FrameRates.h"

#include <wx/log.h>

#include <vector>

#include "remote/FrameRateLog.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

FrameRates::FrameRates(wxEvtHandler* owner, int timerId)
    : m_rateTimer(owner, timerId), m_logInterval(0), m_lastLogTime(wxDateTime::Now())
{
}

void FrameRates::OpenLogFile(const wxString& path)
{
    if (m_logFile.IsOpened())
        m_logFile.Close();
    // wxLogNull suppresses the toolkit's error message for the failed open while it is in scope.
    wxLogNull quiet;  // a file that cannot be opened leaves logging off, silently
    m_logFile.Open(path, wxFile::write_append, wxS_DEFAULT);
}

void FrameRates::CloseLogFile()
{
    if (m_logFile.IsOpened())
        m_logFile.Close();
}

void FrameRates::Tick()
{
    // g_vwAPI is read once, so the whole tick uses one binding.
    vwAPIClass* binding = g_vwAPI;
    if (!binding)
        return;
    if (g_showRates) {
        for (StreamFrame* frame : g_frameList) {
            const int input = static_cast<int>(frame->m_input);
            const bool ready = binding->IsStreamReady(input);
            // A stream that is not ready shows 0 for both rates.
            const int rendered = ready ? binding->GetRenderedFps(input) : 0;
            const int captured = ready ? binding->GetCapturedFps(input) : 0;
            // Repainted only on a change: a steady stream causes no repaint.
            if (rendered != frame->m_shownRendered || captured != frame->m_shownCaptured) {
                frame->m_shownRendered = rendered;
                frame->m_shownCaptured = captured;
                frame->Refresh(true);
            }
        }
    }

    if (!m_logFile.IsOpened())
        return;
    // The log compares and stamps whole seconds only.
    const wxDateTime now = WholeSecond(g_rateLogClock());
    if (!LogBatchDue(now, m_lastLogTime, m_logInterval))
        return;
    // The time advances even when the batch turns out empty and nothing is written.
    m_lastLogTime = now;
    std::vector<LoggedWindow> windows;
    // The rates are queried again here rather than reused from the display pass, which runs only
    // when g_showRates is set.
    for (StreamFrame* frame : g_frameList) {
        const int input = static_cast<int>(frame->m_input);
        const bool ready = binding->IsStreamReady(input);
        windows.push_back(
            {ready, ready ? binding->GetRenderedFps(input) : 0, ready ? binding->GetCapturedFps(input) : 0});
    }
    const std::string batch = FormatLogBatch(FormatLogTime(now), windows);
    // Write errors are passed over: the next batch tries again.
    if (!batch.empty())
        m_logFile.Write(batch.data(), batch.size());
}
