#pragma once
// High-resolution counter: CLOCK_MONOTONIC in nanoseconds.
#include <cstdint>

bool QueryPerformanceCounter(std::int64_t* count);
bool QueryPerformanceFrequency(std::int64_t* frequency);  // always 1e9
