// The main window's remote-control handler: the command timer serves the
// requests that the client threads hand over.
#include "app/tsFrame.h"
#include "remote/CommandTimer.h"

void tsFrame::OnCommandTimer(wxTimerEvent&) { m_commandTimer->Serve(); }

CommandTimer& tsFrame::GetCommandTimer() { return *m_commandTimer; }
