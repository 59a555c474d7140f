// The main window's custom input-timings handlers: each forwards to the timings panel.
#include "app/tsFrame.h"
#include "panels/TimingsPanel.h"

void tsFrame::OnCreateTimings(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->Open(g_createPanel);
}

void tsFrame::OnTimingSelected(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->ShowSelectedMode();
}

void tsFrame::OnAddTimings(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->AddTimings(this);
}

void tsFrame::OnReplaceTimings(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->ReplaceTimings(this);
}

void tsFrame::OnResetTimings(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->ResetTimings();
}

void tsFrame::OnDoneCustom(wxCommandEvent&)
{
    if (m_timingsPanel)
        m_timingsPanel->Done(g_createPanel);
}
