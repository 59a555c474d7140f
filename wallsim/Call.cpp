/*
 * Each Call takes the current session and holds its wall lock for the call's whole life, collects
 * the call's log line, and writes it once with the result, from a Return method or else with ?
 * from the destructor. A forced result, looked up by the entry point's name in the wall's table,
 * replaces the value the call computed; with no session every call fails and returns 0 or null.
 */
#include "Call.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

Call::Call(const char* name) : m_session(Session::Current()), m_line(name)
{
    if (!m_session)
        return;
    m_lock = std::unique_lock<std::mutex>(m_session->Lock());
    const auto delay = GetWall().delays.find(name);
    if (delay != GetWall().delays.end() && delay->second > 0) {
        // Other threads' calls go on meanwhile: the wait is for races in the caller.
        const auto wait = std::chrono::milliseconds(delay->second);
        // The lock is released for the sleep so that other calls can change the wall meanwhile;
        // the forced table is read only after it is taken back.
        m_lock.unlock();
        std::this_thread::sleep_for(wait);
        m_lock.lock();
    }
    const auto& forced = GetWall().forced;
    const auto it = forced.find(name);
    if (it != forced.end()) {
        m_hasForced = true;
        m_forced = it->second;
    }
}

Call::~Call()
{
    if (!m_finished)
        Finish("?");
}

Wall& Call::GetWall()
{
    if (m_session)
        return m_session->GetWall();
    static Wall none{WallConfig{}};
    return none;
}

bool Call::Fails() const { return !m_session || (m_hasForced && m_forced == 0); }

// Real 5 with a forced 2 gives 2; a forced 9 leaves 5.
std::uint32_t Call::Limit(std::uint32_t real) const { return m_hasForced && m_forced < real ? m_forced : real; }

void Call::Finish(const std::string& result)
{
    m_finished = true;
    if (!m_session)
        return;
    if (!m_lock.owns_lock())
        m_lock.lock();
    m_line.Result(result);
    m_session->Log().Write(m_line);
}

std::int32_t Call::Return(std::int32_t real)
{
    const std::int32_t result = !m_session ? 0 : m_hasForced ? static_cast<std::int32_t>(m_forced) : real;
    Finish(std::to_string(result));
    return result;
}

std::uint32_t Call::ReturnUnsigned(std::uint32_t real)
{
    const std::uint32_t result = !m_session ? 0 : m_hasForced ? m_forced : real;
    Finish(std::to_string(result));
    return result;
}

std::uint32_t Call::ReturnFilled(std::uint32_t filled)
{
    return ReturnUnsigned(m_session && GetWall().fillAnswersOne ? 1u : filled);
}

HANDLE Call::ReturnHandle(HANDLE real)
{
    const HANDLE result = Fails() ? nullptr : real;
    char buf[32];
    if (result)
        std::snprintf(buf, sizeof buf, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(result));
    else
        std::snprintf(buf, sizeof buf, "null");
    Finish(buf);
    return result;
}
