// Frame statistics: one sample of every input's frame counters per tick of the
// statistics thread, and the rendered and captured rates over the last tick.
#include "VwApiLoader.h"
#include "vwAPIClass.h"

void vwAPIClass::UpdateFrameStats()
{
    // The count changes only while no statistics thread runs; the library is asked without the lock.
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        // The two frame counters, then the time they were read at.
        std::int32_t id = StreamId(static_cast<int>(i));
        std::uint32_t rendered = g_vwFunctions.GetNumFrameRendered(id);
        std::uint32_t captured = g_vwFunctions.GetNumFrameCaptured(id);
        const std::int64_t now = m_clock().time_since_epoch().count();

        std::lock_guard<std::recursive_mutex> guard(m_lock);
        StreamState& state = m_streamStates[i];
        // Wrap-around subtraction of the 32-bit counters.
        state.capturedDelta = static_cast<std::int32_t>(captured - static_cast<std::uint32_t>(state.lastCaptured));
        state.renderedDelta = static_cast<std::int32_t>(rendered - static_cast<std::uint32_t>(state.lastRendered));
        state.counterDelta = now - state.lastCounter;
        state.lastCounter = now;
        state.lastCaptured = static_cast<std::int32_t>(captured);
        state.lastRendered = static_cast<std::int32_t>(rendered);
    }
}

int vwAPIClass::RateOf(std::int32_t delta, std::int64_t counterDelta) const
{
    if (counterDelta == 0)
        return 0;
    double seconds = static_cast<double>(counterDelta) / static_cast<double>(m_counterFrequency);
    double rate = static_cast<double>(static_cast<std::uint32_t>(delta)) / seconds;
    // A frame counter that went backwards gives a huge delta, and so the cap.
    if (rate > 99.0)
        rate = 99.0;
    if (rate < 0.0)  // only a clock running backwards
        rate = 0.0;
    return static_cast<int>(rate + 0.5);
}

int vwAPIClass::GetRenderedFps(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return 0;
    return RateOf(m_streamStates[index].renderedDelta, m_streamStates[index].counterDelta);
}

int vwAPIClass::GetCapturedFps(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return 0;
    return RateOf(m_streamStates[index].capturedDelta, m_streamStates[index].counterDelta);
}
