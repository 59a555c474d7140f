// The wallsim_* control functions: each runs its action on the session in use.
#include "ControlActions.h"
#include "ControlCommands.h"
#include "Export.h"
#include "WallSimControl.h"

namespace {

// Runs action on the current session; 0 once the library is unloading.
template <typename Action>
int OnSession(Action action)
{
    // With no current session the action is skipped, and 0, the failure value, is returned.
    const auto session = Session::Current();
    return session ? action(*session) : 0;
}

}  // namespace

extern "C" {

WALLSIM_EXPORT int wallsim_command(const char* line)
{
    // A null line fails at once without looking for a session. Otherwise the command's bool result
    // becomes 1 or 0.
    return line && OnSession([&](Session& s) { return RunControlCommand(s, line); });
}

// Negative width, height, rate or interlaced keep the current values, as in the report and signal
// commands.
WALLSIM_EXPORT int wallsim_set_signal(int32_t id, int32_t width, int32_t height, int32_t rate, int32_t interlaced)
{
    return OnSession([&](Session& s) { return control::SetSignal(s, id, width, height, rate, interlaced); });
}

WALLSIM_EXPORT int wallsim_set_status(int32_t id, uint32_t status)
{
    return OnSession([&](Session& s) { return control::SetStatus(s, id, status); });
}

WALLSIM_EXPORT int wallsim_report_stream(int32_t id)
{
    return OnSession([&](Session& s) { return control::ReportStream(s, id); });
}

WALLSIM_EXPORT int wallsim_report_stray_stream(int32_t id)
{
    return OnSession([&](Session& s) { return control::ReportStrayStream(s, id); });
}

WALLSIM_EXPORT int wallsim_set_frame_counters(int32_t id, uint32_t captured, uint32_t rendered)
{
    return OnSession([&](Session& s) { return control::SetFrameCounters(s, id, captured, rendered); });
}

WALLSIM_EXPORT int wallsim_fire_camera_event(int32_t type, int32_t id)
{
    return OnSession([&](Session& s) { return control::FireCameraEvent(s, type, id); });
}

WALLSIM_EXPORT int wallsim_force_result(const char* entryPoint, int64_t value)
{
    return OnSession([&](Session& s) { return control::ForceResult(s, entryPoint, value); });
}

WALLSIM_EXPORT int wallsim_clear_forced_result(const char* entryPoint)
{
    return OnSession([&](Session& s) { return control::ClearForcedResult(s, entryPoint); });
}

WALLSIM_EXPORT int wallsim_set_camera_delay(int32_t milliseconds)
{
    return OnSession([&](Session& s) { return control::SetCameraDelay(s, milliseconds); });
}

// Any nonzero int counts as on, here and in the other on/off functions.
WALLSIM_EXPORT int wallsim_set_camera_silent(int on)
{
    return OnSession([&](Session& s) { return control::SetCameraSilent(s, on != 0); });
}

WALLSIM_EXPORT int wallsim_set_sync_camera_reports(int on)
{
    return OnSession([&](Session& s) { return control::SetSyncCameraReports(s, on != 0); });
}

WALLSIM_EXPORT int wallsim_set_preview_grant(int32_t width, int32_t height)
{
    return OnSession([&](Session& s) { return control::SetPreviewGrant(s, width, height); });
}

WALLSIM_EXPORT int wallsim_set_preview_refuse(int on)
{
    return OnSession([&](Session& s) { return control::SetPreviewRefuse(s, on != 0); });
}

WALLSIM_EXPORT int wallsim_set_fill_answer_one(int on)
{
    return OnSession([&](Session& s) { return control::SetFillAnswerOne(s, on != 0); });
}

WALLSIM_EXPORT int wallsim_advance_time(int32_t milliseconds)
{
    return OnSession([&](Session& s) { return control::AdvanceTime(s, milliseconds); });
}

WALLSIM_EXPORT int wallsim_set_rendering(int on)
{
    return OnSession([&](Session& s) { return control::SetRendering(s, on != 0); });
}

WALLSIM_EXPORT int wallsim_reset(void)
{
    return OnSession([](Session& s) { return control::Reset(s); });
}

// 0 covers both a failed wait and a missing session.
WALLSIM_EXPORT int wallsim_wait_camera_idle(int32_t timeoutMilliseconds)
{
    return OnSession([&](Session& s) { return control::WaitCameraIdle(s, timeoutMilliseconds); });
}

WALLSIM_EXPORT int wallsim_is_stream_open(int32_t id)
{
    // These two functions return -1 without a session, the same as for an unknown id, since 0
    // would read as a closed stream or no attachments.
    const auto session = Session::Current();
    return session ? control::IsStreamOpen(*session, id) : -1;
}

WALLSIM_EXPORT int wallsim_get_attachments(int32_t id, WallSimAttachment* attachments, int32_t max)
{
    const auto session = Session::Current();
    // attachments may be null to ask only for the count, and the count returned can exceed max.
    return session ? control::GetAttachments(*session, id, attachments, max) : -1;
}

}  // extern "C"
