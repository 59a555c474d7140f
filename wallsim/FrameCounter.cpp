/*
 * Gives a wrapping frame count derived from a base value, the time it was set and a rate; Set
 * moves the base and SetRate first folds the frames counted so far into it, so changing rate never
 * loses or repeats frames.
 */
#include "FrameCounter.h"

namespace {
constexpr std::int64_t kNanosPerSecond = 1000000000;
}

std::uint32_t FrameCounter::Value(std::int64_t now) const
{
    if (m_rate <= 0 || now <= m_since)
        return m_base;
    // Whole seconds and the rest apart, so that long runs cannot overflow.
    const std::int64_t elapsed = now - m_since;
    // For example, 2.5 s elapsed at rate 30 gives 2 * 30 + 500000000 * 30 / 10^9 = 60 + 15 = 75
    // frames.
    const std::uint64_t frames = static_cast<std::uint64_t>(elapsed / kNanosPerSecond) * m_rate +
                                 static_cast<std::uint64_t>(elapsed % kNanosPerSecond * m_rate / kNanosPerSecond);
    return m_base + static_cast<std::uint32_t>(frames);  // wraps at 2^32
}

void FrameCounter::Set(std::uint32_t value, std::int64_t now)
{
    m_base = value;
    m_since = now;
}

void FrameCounter::SetRate(std::int32_t rate, std::int64_t now)
{
    m_base = Value(now);
    m_since = now;
    m_rate = rate;
}
