#pragma once
// Sleep and interlocked counters. Threads are std::thread, critical sections std::mutex.
#include <atomic>
#include <cstdint>
#include "WinTypes.h"

void Sleep(DWORD milliseconds);
// Both return the new value.
std::int32_t InterlockedIncrement(std::atomic<std::int32_t>& value);
std::int32_t InterlockedDecrement(std::atomic<std::int32_t>& value);
