#pragma once
// What the control commands and the wallsim_* functions do to a session's wall
// (see WallSimControl.h for each one's meaning). True on success.
#include <cstdint>

#include "Session.h"
#include "WallSimControl.h"

namespace control {

// Negative values keep a field.
bool SetSignal(Session& s, std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t rate,
               std::int32_t interlaced);
bool SetStatus(Session& s, std::int32_t id, std::uint32_t status);
bool ReportStream(Session& s, std::int32_t id);
bool ReportStrayStream(Session& s, std::int32_t id);
bool SetFrameCounters(Session& s, std::int32_t id, std::uint32_t captured, std::uint32_t rendered);
bool FireCameraEvent(Session& s, std::int32_t type, std::int32_t id);
bool ForceResult(Session& s, const char* entryPoint, std::int64_t value);
bool ClearForcedResult(Session& s, const char* entryPoint);
bool SetCallDelay(Session& s, const char* entryPoint, std::int32_t milliseconds);
bool SetCameraDelay(Session& s, std::int32_t milliseconds);
bool SetCameraSilent(Session& s, bool on);
bool SetSyncCameraReports(Session& s, bool on);
bool SetPreviewGrant(Session& s, std::int32_t width, std::int32_t height);
bool SetPreviewRefuse(Session& s, bool on);
bool SetFillAnswerOne(Session& s, bool on);
bool AdvanceTime(Session& s, std::int32_t milliseconds);
bool SetRendering(Session& s, bool on);
bool Reset(Session& s);

bool WaitCameraIdle(Session& s, std::int32_t timeoutMs);
// 1 open, 0 closed, -1 unknown id.
int IsStreamOpen(Session& s, std::int32_t id);
// The number of attachments, -1 for an unknown id; copies up to max.
int GetAttachments(Session& s, std::int32_t id, WallSimAttachment* out, std::int32_t max);

}  // namespace control
