#pragma once
// A count of asynchronous camera work the library accepted and has not yet
// reported, with the manual-reset event that shows its zero crossing.
#include <atomic>
#include <cstdint>

#include "platform/Event.h"

// Raised before the library is asked, so that a report arriving at once
// cannot find the count still at zero.
inline void RaisePendingCount(std::atomic<std::int32_t>& count, HANDLE done)
{
    ++count;
    ResetEvent(done);
}

// Lowered by a report, or when the library refused the work it was raised for.
inline void LowerPendingCount(std::atomic<std::int32_t>& count, HANDLE done)
{
    if (--count <= 0)
        SetEvent(done);
}

// Closes an event the binding owns and forgets it; nothing for none.
inline void CloseOwnedEvent(HANDLE& event)
{
    if (event) {
        CloseHandle(event);
        event = nullptr;
    }
}
