/*
 * Builds a job that later takes the session lock, returns false (no report) when the wall is gone
 * or its generation changed, and otherwise applies the effect to the input if still present; the
 * report goes unless the wall is silent.
 */
#include "CameraWork.h"

void ScheduleCameraReport(Session& session, std::int32_t type, std::int32_t id, std::function<void(InputState&)> effect,
                          std::int32_t delayMs, bool alwaysReport)
{
    Wall& wall = session.GetWall();
    const std::uint64_t generation = session.WallGeneration();
    Session* const s = &session;
    auto work = [s, generation, id, effect] {
        std::lock_guard<std::mutex> lock(s->Lock());
        if (!s->HasWall() || s->WallGeneration() != generation)
            return false;
        if (effect) {
            if (InputState* input = s->GetWall().FindInput(id))
                effect(*input);
        }
        return true;
    };
    const bool report = alwaysReport || !wall.cameras.silent;
    session.Cameras().Schedule(delayMs >= 0 ? delayMs : wall.cameras.delayMs, type, id, report, work);
}
