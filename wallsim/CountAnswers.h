#pragma once
// What each thread was last told a record or byte count is. A query with a
// null buffer answers the count; the fill that follows may find more (a report
// arrived, the surface grew) but must never write more than the caller made
// room for.
#include <cstdint>
#include <map>
#include <thread>

class CountAnswers {
public:
    void Answer(std::uint32_t count) { m_last[std::this_thread::get_id()] = count; }
    // The calling thread's last answer, 0 when it asked none.
    std::uint32_t Last() const
    {
        const auto it = m_last.find(std::this_thread::get_id());
        return it == m_last.end() ? 0 : it->second;
    }

private:
    std::map<std::thread::id, std::uint32_t> m_last;
};
