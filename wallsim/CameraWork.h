#pragma once
// Camera operations that complete later, on the library's own thread.
#include <cstdint>
#include <functional>

#include "Session.h"

// After the wall's camera delay: effect (when given) on the input with that id,
// under the wall lock, then the report (type, id) through the camera callback
// unless the wall is silent. Work of a wall that was reset meanwhile is dropped.
// Hold the wall lock.
void ScheduleCameraReport(Session& session, std::int32_t type, std::int32_t id,
                          std::function<void(InputState&)> effect = nullptr, std::int32_t delayMs = -1,
                          bool alwaysReport = false);
