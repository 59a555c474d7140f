#pragma once
// A 32-bit frame counter that advances at a rate (frames per second) while it
// runs; it wraps at 2^32. Times are the wall clock's nanoseconds.
#include <cstdint>

class FrameCounter {
public:
    std::uint32_t Value(std::int64_t now) const;
    // Goes on from value at the same rate.
    void Set(std::uint32_t value, std::int64_t now);
    // Changes the rate (0 stops it); the frames counted so far are kept.
    void SetRate(std::int32_t rate, std::int64_t now);

private:
    std::uint32_t m_base = 0;
    std::int64_t m_since = 0;
    std::int32_t m_rate = 0;
};
