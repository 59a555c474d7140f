// The main window's handlers of the command-line modes: the layout test, the
// cycle mode, and the frame-rate display and log.
#include "app/tsFrame.h"
#include "remote/CycleFile.h"
#include "remote/CycleMode.h"
#include "remote/FrameRates.h"
#include "remote/LayoutTestMode.h"

void tsFrame::OnTestTimer(wxTimerEvent&) { m_layoutTest->Tick(); }

LayoutTest& tsFrame::GetLayoutTest() { return *m_layoutTest; }

void tsFrame::OnCycleTimer(wxTimerEvent&) { m_cycleMode->Tick(); }

void tsFrame::RunCycleTest(const std::string& file, const std::string& section) { m_cycleMode->RunTest(file, section); }

std::uint32_t tsFrame::ParseCameraProtocol(const std::string& text) { return CameraProtocolFlags(text); }

void tsFrame::OnRateTimer(wxTimerEvent&) { m_frameRates->Tick(); }

void tsFrame::OpenLogFile(const wxString& path) { m_frameRates->OpenLogFile(path); }

FrameRates& tsFrame::GetFrameRates() { return *m_frameRates; }
