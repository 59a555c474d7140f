#pragma once
// A session of the simulated wall: from the library's load (or the first call
// after FreeVWAPI) to FreeVWAPI or the unload. It owns the wall, the call log,
// the new-stream event and the library's three threads (camera reports, the
// control FIFO and rendering into the attached windows). The wall itself is
// built lazily from the environment and discarded by a reset, so that the
// next call starts a clean wall.
#include <cstdint>
#include <memory>
#include <mutex>

#include "CallLog.h"
#include "CameraReporter.h"
#include "ControlFifo.h"
#include "Renderer.h"
#include "Wall.h"
#include "platform/WinTypes.h"

class Session {
public:
    // The session in use, started when there is none; null once the library is unloading.
    static std::shared_ptr<Session> Current();
    // Ends the session in use and stops its threads (FreeVWAPI). The next call starts another.
    static void EndCurrent();
    // At unload: ends the session in use and starts no other.
    static void Unload();

    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The wall lock: guards the wall and is never held while a callback runs.
    std::mutex& Lock() { return m_lock; }
    // The wall, built from WALLSIM_CONFIG when there is none (WALLSIM_LOG is
    // opened with it). Hold Lock().
    Wall& GetWall();
    // False after a reset, until the next call builds the wall again. Hold Lock().
    bool HasWall() const { return m_wall != nullptr; }
    // Counts the walls built, so that late camera work can tell its wall is gone. Hold Lock().
    std::uint64_t WallGeneration() const { return m_generation; }

    CallLog& Log() { return m_log; }
    CameraReporter& Cameras() { return m_cameras; }
    // Tell it of attached and detached windows and of changed pictures (see Renderer.h).
    Renderer& Render() { return m_renderer; }
    HANDLE NewStreamEvent() const { return m_newStreamEvent; }

    // Discards the wall, the camera callback and all pending work. Must not be
    // called with Lock() held.
    void Reset();

private:
    void Start();
    void Stop();

    std::mutex m_lock;
    std::unique_ptr<Wall> m_wall;
    std::uint64_t m_generation = 0;
    CallLog m_log;
    CameraReporter m_cameras;
    ControlFifo m_fifo;
    Renderer m_renderer;
    HANDLE m_newStreamEvent = nullptr;
    bool m_ended = false;  // stopped: nothing more is logged
    std::once_flag m_stopped;
};
