// High-resolution counter on CLOCK_MONOTONIC, in nanoseconds (see Counter.h).
#include "Counter.h"

#include <time.h>

bool QueryPerformanceCounter(std::int64_t* count)
{
    if (!count)
        return false;
    timespec ts;
    // tv_sec is widened to 64 bits before the multiplication by 1e9, so the nanosecond count
    // cannot overflow a 32-bit type.
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    *count = std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
    return true;
}

bool QueryPerformanceFrequency(std::int64_t* frequency)
{
    if (!frequency)
        return false;
    *frequency = 1000000000;
    return true;
}
