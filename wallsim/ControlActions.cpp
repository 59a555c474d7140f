/*
 * Applies control requests to the session's wall. Every action except Reset and WaitCameraIdle
 * holds the session lock while it reads or changes the wall, and most range checks run before the
 * lock is taken. An id that matches no input makes the action fail. Changes to an input's signal
 * or status wake the renderer. Stream reports append to the wall's new-stream list and set the
 * session's new-stream event.
 */
#include "ControlActions.h"

#include <cstring>
#include <string>

#include "CameraWork.h"
#include "EntryPoints.h"
#include "platform/Event.h"
#include "wallapi/VwCodes.h"

namespace control {

namespace {

using Lock = std::lock_guard<std::mutex>;

// Upper bounds for the rate in SetSignal, each side in SetPreviewGrant, and the camera-report
// delay in SetCameraDelay.
constexpr std::int32_t kMaxRate = 1000;
constexpr std::int32_t kMaxPreviewSide = 4096;
constexpr std::int32_t kMaxCameraDelayMs = 60000;

}  // namespace

bool SetSignal(Session& s, std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t rate,
               std::int32_t interlaced)
{
    // Only the upper bound is checked here: a negative rate, like every negative argument, keeps
    // the current value.
    if (rate > kMaxRate)
        return false;
    Lock lock(s.Lock());
    Wall& wall = s.GetWall();
    InputState* in = wall.FindInput(id);
    if (!in)
        return false;
    if (width >= 0)
        in->record.width = width;
    if (height >= 0)
        in->record.height = height;
    if (rate >= 0)
        in->record.sourceRate = rate;
    // interlaced is three-way: negative keeps the STREAM_INTERLACED flag, zero clears it, and any
    // positive value sets it.
    if (interlaced >= 0) {
        if (interlaced)
            in->record.flags |= STREAM_INTERLACED;
        else
            in->record.flags &= ~STREAM_INTERLACED;
    }
    // The counters follow the record change under the same lock, and then the renderer is woken.
    wall.UpdateCounters(*in);
    s.Render().Wake();
    return true;
}

bool SetStatus(Session& s, std::int32_t id, std::uint32_t status)
{
    Lock lock(s.Lock());
    Wall& wall = s.GetWall();
    InputState* in = wall.FindInput(id);
    if (!in)
        return false;
    in->record.status = status;
    wall.UpdateCounters(*in);
    s.Render().Wake();
    return true;
}

bool ReportStream(Session& s, std::int32_t id)
{
    Lock lock(s.Lock());
    Wall& wall = s.GetWall();
    const InputState* in = wall.FindInput(id);
    if (!in)
        return false;
    // A copy of the record as it stands now is queued, so later changes to the input do not alter
    // this report.
    wall.newStreams.push_back(in->record);
    SetEvent(s.NewStreamEvent());
    return true;
}

bool ReportStrayStream(Session& s, std::int32_t id)
{
    Lock lock(s.Lock());
    Wall& wall = s.GetWall();
    // Refused when an input carries this id. The queued record is zero except for its id.
    if (wall.FindInput(id))
        return false;
    StreamRecord r = {};
    r.id = id;
    wall.newStreams.push_back(r);
    SetEvent(s.NewStreamEvent());
    return true;
}

bool SetFrameCounters(Session& s, std::int32_t id, std::uint32_t captured, std::uint32_t rendered)
{
    Lock lock(s.Lock());
    Wall& wall = s.GetWall();
    InputState* in = wall.FindInput(id);
    if (!in)
        return false;
    // Both counters take the same wall time as their base.
    const std::int64_t now = wall.Now();
    in->captured.Set(captured, now);
    in->rendered.Set(rendered, now);
    return true;
}

bool FireCameraEvent(Session& s, std::int32_t type, std::int32_t id)
{
    Lock lock(s.Lock());
    // Always returns true once the report has been scheduled.
    ScheduleCameraReport(s, type, id, nullptr, 0, true);
    return true;
}

bool ForceResult(Session& s, const char* entryPoint, std::int64_t value)
{
    // The range spans both signed and unsigned 32-bit results, and only the 32 bits are stored, so
    // -1 becomes 0xFFFFFFFF. Forcing the same entry point again replaces the earlier value.
    if (!IsEntryPointName(entryPoint) || value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX))
        return false;
    Lock lock(s.Lock());
    s.GetWall().forced[entryPoint] = static_cast<std::uint32_t>(value);
    return true;
}

bool SetCallDelay(Session& s, const char* entryPoint, std::int32_t milliseconds)
{
    // A new delay replaces any earlier one for the same entry point.
    if (!IsEntryPointName(entryPoint) || milliseconds < 0 || milliseconds > 60000)
        return false;
    Lock lock(s.Lock());
    s.GetWall().delays[entryPoint] = milliseconds;
    return true;
}

bool ClearForcedResult(Session& s, const char* entryPoint)
{
    Lock lock(s.Lock());
    auto& forced = s.GetWall().forced;
    // A null name or "all" clears every forced result. A known name with nothing forced still
    // succeeds.
    if (!entryPoint || std::strcmp(entryPoint, "all") == 0) {
        forced.clear();
        return true;
    }
    if (!IsEntryPointName(entryPoint))
        return false;
    forced.erase(entryPoint);
    return true;
}

bool SetCameraDelay(Session& s, std::int32_t milliseconds)
{
    if (milliseconds < 0 || milliseconds > kMaxCameraDelayMs)
        return false;
    Lock lock(s.Lock());
    s.GetWall().cameras.delayMs = milliseconds;
    return true;
}

bool SetCameraSilent(Session& s, bool on)
{
    Lock lock(s.Lock());
    s.GetWall().cameras.silent = on;
    return true;
}

bool SetSyncCameraReports(Session& s, bool on)
{
    Lock lock(s.Lock());
    s.GetWall().cameras.syncReports = on;
    return true;
}

bool SetPreviewGrant(Session& s, std::int32_t width, std::int32_t height)
{
    const bool normal = width == 0 && height == 0;
    // "0 0" restores the normal grant. Otherwise both sides must be 1 to 4096, so 0 by 100 is
    // refused.
    if (!normal && (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide))
        return false;
    Lock lock(s.Lock());
    PreviewSurface& p = s.GetWall().preview;
    p.grantWidth = width;
    p.grantHeight = height;
    return true;
}

bool SetPreviewRefuse(Session& s, bool on)
{
    Lock lock(s.Lock());
    s.GetWall().preview.refuse = on;
    return true;
}

bool SetFillAnswerOne(Session& s, bool on)
{
    Lock lock(s.Lock());
    s.GetWall().fillAnswersOne = on;
    return true;
}

bool AdvanceTime(Session& s, std::int32_t milliseconds)
{
    if (milliseconds < 0)
        return false;
    Lock lock(s.Lock());
    // The value is widened before the multiplication: 5000 ms times 1000000 is 5000000000, beyond
    // the int32 range.
    s.GetWall().AdvanceTime(static_cast<std::int64_t>(milliseconds) * 1000000);
    return true;
}

bool SetRendering(Session& s, bool on)
{
    Lock lock(s.Lock());
    s.GetWall().rendering = on;
    // Turning rendering off reports every window as detached instead of waking the renderer.
    if (on)
        s.Render().Wake();
    else
        s.Render().AllWindowsDetached();
    return true;
}

bool Reset(Session& s)
{
    s.Reset();
    return true;
}

// No session lock is taken around the wait.
bool WaitCameraIdle(Session& s, std::int32_t timeoutMs) { return s.Cameras().WaitIdle(timeoutMs); }

int IsStreamOpen(Session& s, std::int32_t id)
{
    Lock lock(s.Lock());
    const InputState* in = s.GetWall().FindInput(id);
    return in ? (in->open ? 1 : 0) : -1;
}

int GetAttachments(Session& s, std::int32_t id, WallSimAttachment* out, std::int32_t max)
{
    Lock lock(s.Lock());
    const InputState* in = s.GetWall().FindInput(id);
    if (!in)
        return -1;
    const int count = static_cast<int>(in->windows.size());
    // A null out, or a max of zero or less, copies nothing but still returns the full count, so a
    // caller can size its array first. When count exceeds max, only the first max entries are
    // copied.
    for (int i = 0; out && i < count && i < max; ++i) {
        const Attachment& a = in->windows[static_cast<std::size_t>(i)];
        out[i] = WallSimAttachment{a.window, a.region.left, a.region.top, a.region.right, a.region.bottom};
    }
    return count;
}

}  // namespace control
