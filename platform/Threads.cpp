// Sleep and interlocked counters (see Threads.h).
#include "Threads.h"

#include <chrono>
#include <thread>

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();  // gives up the rest of the time slice, as Sleep(0) does
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int32_t InterlockedIncrement(std::atomic<std::int32_t>& value)
{
    // Wraps at the int32 range like the atomic itself, without signed overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.fetch_add(1)) + 1u);
}

std::int32_t InterlockedDecrement(std::atomic<std::int32_t>& value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.fetch_sub(1)) - 1u);
}
