// The main window's custom input-timings handlers: each forwards to the timings panel.
#include "app/tsFrame.h"
#include "panels/TimingsPanel.h"

void tsFrame::OnCreateTimings(wxCommandEvent&) { m_timingsPanel->Open(g_createPanel); }

void tsFrame::OnTimingSelected(wxCommandEvent&) { m_timingsPanel->ShowSelectedMode(); }

void tsFrame::OnAddTimings(wxCommandEvent&) { m_timingsPanel->AddTimings(this); }

void tsFrame::OnReplaceTimings(wxCommandEvent&) { m_timingsPanel->ReplaceTimings(this); }

void tsFrame::OnResetTimings(wxCommandEvent&) { m_timingsPanel->ResetTimings(); }

void tsFrame::OnDoneCustom(wxCommandEvent&) { m_timingsPanel->Done(g_createPanel); }
