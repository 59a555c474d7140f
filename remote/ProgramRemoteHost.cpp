/*
 * Carries a remote client's requests to the GUI thread. Each request method passes PostRequest
 * five things: its kind's turn mutex, its request flag, a poll interval, a step that stores the
 * request's data and a step that collects its result. It then returns PostRequest's answer. The
 * system and capture queries instead read the binding directly under g_remoteBindingLock, and they
 * return default records when the binding is gone or the input is unknown. Layout deletions are
 * queued to the GUI thread with CallAfter.
 */
#include "ProgramRemoteHost.h"

#include <wx/app.h>

#include <utility>

#include "CommandHandOff.h"
#include "layouts/LayoutLoadRequest.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

constexpr int kPollMs = 100;
constexpr int kSnapshotPollMs = 16;

// One turn per request kind: one client at a time posts it.
std::mutex g_loadTurn, g_closeAllTurn, g_openTurn, g_closeTurn, g_captureTurn, g_listTurn, g_moveTurn;

void Nothing() {}

}  // namespace

ProgramRemoteHost::ProgramRemoteHost(std::string layoutsDir, std::string snapshotPath,
                                     std::function<void()> layoutsDeleted)
    : m_layoutsDir(std::move(layoutsDir)),
      m_snapshotPath(std::move(snapshotPath)),
      m_layoutsDeleted(std::move(layoutsDeleted))
{
}

bool ProgramRemoteHost::Stopping() { return StopRequested(); }

bool ProgramRemoteHost::LoadLayout(const std::string& fileName)
{
    return PostRequest(
        g_loadTurn, g_loadLayoutRequest, kPollMs, [&] { g_layoutFileName = fileName; }, Nothing);
}

bool ProgramRemoteHost::CloseAllWindows()
{
    return PostRequest(g_closeAllTurn, g_closeAllRequest, kPollMs, Nothing, Nothing);
}

bool ProgramRemoteHost::OpenWindow(const RemoteWindowRecord& record)
{
    return PostRequest(
        g_openTurn, g_openWindowRequest, kPollMs, [&] { StoreOpenWindowRequest(record); }, Nothing);
}

bool ProgramRemoteHost::CloseWindow(std::int32_t windowId)
{
    return PostRequest(
        g_closeTurn, g_closeWindowRequest, kPollMs, [&] { g_closeWindowId = windowId; }, Nothing);
}

bool ProgramRemoteHost::ListWindows(std::vector<RemoteWindowRecord>& windows)
{
    // The listing is taken under the hand-off lock. swap moves it into the caller's vector, and
    // clear drops whatever that vector held before, so each listing starts from an empty table.
    return PostRequest(g_listTurn, g_listWindowsRequest, kPollMs, Nothing, [&] {
        std::lock_guard<std::mutex> guard(HandOffLock());
        windows.swap(g_listedWindows);
        g_listedWindows.clear();
    });
}

bool ProgramRemoteHost::MoveWindow(const RemoteMoveRecord& record)
{
    return PostRequest(
        g_moveTurn, g_moveWindowRequest, kPollMs, [&] { g_moveRecord = record; }, Nothing);
}

bool ProgramRemoteHost::Snapshot(std::int32_t input, const std::function<void(const std::string& path)>& take)
{
    // Capture is polled every 16 ms rather than the 100 ms of the other requests; the collect step
    // hands the snapshot file's path to take.
    return PostRequest(
        g_captureTurn, g_captureRequest, kSnapshotPollMs, [&] { g_captureInput = input; },
        [&] { take(m_snapshotPath); });
}

void ProgramRemoteHost::LayoutsDeleted()
{
    if (!wxTheApp || !m_layoutsDeleted)
        return;
    // This runs on a client thread, and CallAfter queues the callback to run on the GUI thread.
    // Without an app object or without a callback nothing is queued.
    wxTheApp->CallAfter(m_layoutsDeleted);
}

RemoteSystemInfo ProgramRemoteHost::SystemInfo()
{
    RemoteSystemInfo info;
    // The binding is tested and read under one lock; without a binding the default info is
    // returned.
    std::lock_guard<std::mutex> guard(g_remoteBindingLock);
    if (!g_vwAPI)
        return info;
    const vwAPIClass& wall = *g_vwAPI;
    for (std::uint32_t i = 0; i < wall.GetStreamCount(); ++i) {
        const bool rgb = wall.GetStreamRecord(static_cast<int>(i)).kind == STREAM_KIND_RGB;
        const bool ready = wall.IsStreamReady(static_cast<int>(i));
        // Each stream gives one of four states from its kind and its readiness; for example, an
        // RGB stream that is not ready gives INPUT_RGB.
        info.inputStates.push_back(rgb ? (ready ? INPUT_RGB_READY : INPUT_RGB)
                                       : (ready ? INPUT_OTHER_READY : INPUT_OTHER));
    }
    info.desktopWidth = wall.m_desktop.width;
    info.desktopHeight = wall.m_desktop.height;
    // No outputs are listed while m_engines is null, whatever m_engineCount says.
    for (std::uint32_t i = 0; i < wall.m_engineCount && wall.m_engines; ++i) {
        const auto& rect = wall.m_engines[i].bounds;
        info.outputs.push_back(RemoteOutputRect{rect.left, rect.top, rect.right, rect.bottom});
    }
    return info;
}

RemoteCaptureInfo ProgramRemoteHost::CaptureInfo(std::int32_t input)
{
    RemoteCaptureInfo info;
    std::lock_guard<std::mutex> guard(g_remoteBindingLock);
    // A negative or too large input returns the default info: with 3 streams, input 3 or -1 reads
    // nothing.
    if (!g_vwAPI || input < 0 || static_cast<std::uint32_t>(input) >= g_vwAPI->GetStreamCount())
        return info;
    const StreamRecord record = g_vwAPI->GetStreamRecord(input);
    info.renderedRate = g_vwAPI->GetRenderedFps(input);
    info.capturedRate = g_vwAPI->GetCapturedFps(input);
    info.width = record.width;
    info.height = record.height;
    info.decimation = record.decimation;
    info.prescaleWidth = record.prescaleWidth;
    info.prescaleHeight = record.prescaleHeight;
    return info;
}
