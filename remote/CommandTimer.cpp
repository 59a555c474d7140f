// The main window's command timer: serves the remote requests on the GUI
// thread, at most one per tick, in a fixed order. It runs only while a request
// is pending (or the move test steps on its idle events); a client raising a
// request starts it again.
#include "CommandTimer.h"

#include <wx/app.h>
#include <wx/window.h>

#include "CommandHandOff.h"
#include "ListenerThreads.h"
#include "Snapshot.h"
#include "layouts/LayoutGeometry.h"
#include "layouts/LayoutLoadRequest.h"
#include "wall/CustomEvents.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace {

// The command timer of the main window that exists, for the clients' wake-ups.
CommandTimer* g_current = nullptr;

// X11 takes 16-bit positions and sizes; -1 keeps its meaning (the toolkit's choice).
int ClampPosition(std::int32_t value) { return value == -1 ? -1 : ClampWindowPosition(value); }
int ClampSize(std::int32_t value) { return value == -1 ? -1 : ClampWindowSize(value); }

StreamFrame* FindStreamWindow(std::int32_t windowId)
{
    for (StreamFrame* frame : g_frameList)
        if (frame->GetId() == windowId)
            return frame;
    return nullptr;
}

template <typename Read>
void ReadParameters(Read read)
{
    std::lock_guard<std::mutex> guard(HandOffLock());
    read();
}

void OpenRequestedWindow()
{
    const RemoteWindowRecord request = TakeOpenWindowRequest();
    StreamWindowSpec spec;
    spec.input = request.input;
    spec.id = request.windowId;
    spec.position = wxPoint(ClampPosition(request.x), ClampPosition(request.y));
    spec.size = wxSize(ClampSize(request.width), ClampSize(request.height));
    spec.frameRate = request.frameRate;
    spec.prescale = PrescaleSize{request.prescaleWidth, request.prescaleHeight};
    OpenStreamWindow(spec);
}

void ListWindows()
{
    std::vector<RemoteWindowRecord> windows;
    for (StreamFrame* frame : g_frameList) {
        RemoteWindowRecord record;
        record.input = static_cast<std::int32_t>(frame->m_input);
        const wxRect rect = frame->GetRect();
        record.x = rect.x;
        record.y = rect.y;
        record.width = rect.width;
        record.height = rect.height;
        record.frameRate = frame->m_frameRate;
        record.prescaleWidth = frame->m_prescaleWidth;
        record.prescaleHeight = frame->m_prescaleHeight;
        record.windowId = frame->GetId();
        windows.push_back(record);
    }
    ReadParameters([&] { g_listedWindows.swap(windows); });
}

void MoveRequestedWindow()
{
    RemoteMoveRecord record;
    ReadParameters([&] { record = g_moveRecord; });
    if (StreamFrame* frame = FindStreamWindow(record.windowId)) {
        frame->Hide();
        frame->SetSize(ClampPosition(record.x), ClampPosition(record.y), ClampSize(record.width),
                       ClampSize(record.height), wxSIZE_AUTO);
        frame->Show();
    }
}

void StartCommandTimer()
{
    if (g_current && g_vwAPI && !StopRequested() && !g_current->Timer().IsRunning())
        g_current->Timer().Start(1);
}

}  // namespace

void WakeCommandTimer()
{
    if (wxTheApp)
        wxTheApp->CallAfter([] { StartCommandTimer(); });
}

CommandTimer::CommandTimer(wxWindow* window, int timerId) : m_window(window), m_commandTimer(window, timerId)
{
    g_current = this;
}

CommandTimer::~CommandTimer()
{
    if (g_current == this)
        g_current = nullptr;
}

void CommandTimer::Serve()
{
    if (!g_vwAPI)
        return;
    if (!g_testMode && g_loadLayoutRequest) {
        wxCommandEvent load(tsEVT_LOAD_LAYOUT, 0);
        m_window->GetEventHandler()->ProcessEvent(load);
        g_loadLayoutRequest = false;
    } else if (g_closeAllRequest) {
        CloseAllStreamWindows();
        g_closeAllRequest.store(0, std::memory_order_release);
    } else if (g_openWindowRequest) {
        OpenRequestedWindow();
        g_openWindowRequest.store(0, std::memory_order_release);
    } else if (g_closeWindowRequest) {
        std::int32_t id;
        ReadParameters([&] { id = g_closeWindowId; });
        if (StreamFrame* frame = FindStreamWindow(id))
            frame->Close(false);
        g_closeWindowRequest.store(0, std::memory_order_release);
    } else if (g_captureRequest) {
        std::int32_t input;
        ReadParameters([&] { input = g_captureInput; });
        WriteSnapshot(*g_vwAPI, input, g_snapshotPath);
        g_captureRequest.store(0, std::memory_order_release);
    } else if (g_listWindowsRequest) {
        ListWindows();
        g_listWindowsRequest.store(0, std::memory_order_release);
    } else if (g_moveWindowRequest) {
        MoveRequestedWindow();
        g_moveWindowRequest.store(0, std::memory_order_release);
    }
    // Idle, the timer would only wake the GUI thread for nothing; the move
    // test steps on the idle events that its ticks bring.
    if (!RemoteRequestPending() && !g_testMove)
        m_commandTimer.Stop();
}
