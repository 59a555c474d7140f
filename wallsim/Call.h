#pragma once
// One entry-point call: holds the session and its wall lock, builds the
// call's log line, and applies a forced result. Usage:
//   Call call("GetStream");
//   call.Log().Int("id", id).Out("stream", stream);
//   if (call.Fails() || ...) return call.Return(0);
//   ... work on call.GetWall() ...
//   return call.Return(1);
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "CallLog.h"
#include "Session.h"

class Call {
public:
    explicit Call(const char* name);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    LogLine& Log() { return m_line; }
    Session& GetSession() { return *m_session; }
    // The session's wall; after the unload an empty one, which Fails() keeps callers from changing.
    Wall& GetWall();

    // Forced to 0 (or no session): the call must do nothing and leave its outputs alone.
    bool Fails() const;
    // A result is forced (to any value).
    bool Forced() const { return m_hasForced; }
    // How many of real records (or bytes) to fill: a forced non-zero count bounds it.
    std::uint32_t Limit(std::uint32_t real) const;

    // Writes the line with the result and returns it: the forced one when set.
    std::int32_t Return(std::int32_t real);
    std::uint32_t ReturnUnsigned(std::uint32_t real);
    // The result of a successful fill of records: their number, or 1 when the
    // wall answers fills with success alone.
    std::uint32_t ReturnFilled(std::uint32_t filled);
    // A forced 0 gives a null handle; other forced values leave the handle alone.
    HANDLE ReturnHandle(HANDLE real);

    // Lets go of the wall lock for a wait, and takes it again.
    void Unlock() { m_lock.unlock(); }
    void Relock() { m_lock.lock(); }

private:
    void Finish(const std::string& result);

    std::shared_ptr<Session> m_session;
    std::unique_lock<std::mutex> m_lock;
    LogLine m_line;
    bool m_hasForced = false;
    std::uint32_t m_forced = 0;
    bool m_finished = false;
};
