// Events on eventfd (see Event.h).
//
// Handle encoding (no table anywhere, so any copy of this library understands
// a handle made by any other copy in the same process):
//     value = ((fd + 1) << 1) | manualReset
// A valid handle is therefore never null (fd >= 0 gives value >= 2).
//
// The eventfd counter is the event's state: non-zero = set. SetEvent adds 1;
// a read (non-semaphore mode) returns the whole counter and sets it to 0, so
// setting an event that is already set changes nothing, as on Windows.
// Manual reset: a wait only polls; ResetEvent reads. Auto reset: a wait polls
// and then reads; a read that gets EAGAIN lost the event to another waiter and
// the wait goes on with the time that remains.
#include "Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct Decoded {
    int fd;
    bool manual;
};

HANDLE Encode(int fd, bool manual)
{
    const std::uintptr_t v = ((static_cast<std::uintptr_t>(fd) + 1) << 1) | (manual ? 1u : 0u);
    return reinterpret_cast<HANDLE>(v);
}

// False for a null handle or a value no descriptor can give.
bool Decode(HANDLE h, Decoded* out)
{
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(h);
    if (v < 2)
        return false;
    const std::uintptr_t fd = (v >> 1) - 1;
    if (fd > static_cast<std::uintptr_t>(INT_MAX))
        return false;
    out->fd = static_cast<int>(fd);
    out->manual = (v & 1u) != 0;
    return true;
}

enum class Consume { Taken, Lost, Failed };

// Reads the counter of an auto-reset event: Taken when this caller got it,
// Lost when another waiter was first, Failed when the descriptor is bad.
Consume TryConsume(int fd)
{
    for (;;) {
        std::uint64_t value = 0;
        const ssize_t n = read(fd, &value, sizeof value);
        if (n == static_cast<ssize_t>(sizeof value))
            return Consume::Taken;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Consume::Lost;
        return Consume::Failed;
    }
}

using Clock = std::chrono::steady_clock;

// Time for one poll: -1 for ever, else the milliseconds up to the deadline,
// rounded up and bounded to what poll takes.
class Deadline {
public:
    explicit Deadline(DWORD milliseconds)
        : infinite_(milliseconds == INFINITE),
          end_(Clock::now() + std::chrono::milliseconds(infinite_ ? 0 : milliseconds))
    {
    }

    int PollTimeout() const
    {
        if (infinite_)
            return -1;
        const auto left = end_ - Clock::now();
        if (left <= Clock::duration::zero())
            return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    }

    bool Passed() const { return !infinite_ && Clock::now() >= end_; }

private:
    bool infinite_;
    Clock::time_point end_;
};

// One poll over all descriptors, repeated until a signalled one is taken or
// the time is up. The shared core of both waits.
DWORD WaitAny(const std::vector<Decoded>& events, DWORD milliseconds)
{
    std::vector<pollfd> fds(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        fds[i] = pollfd{events[i].fd, POLLIN, 0};

    const Deadline deadline(milliseconds);
    for (;;) {
        for (auto& p : fds)
            p.revents = 0;
        const int timeout = deadline.PollTimeout();
        const int n = poll(fds.data(), fds.size(), timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;  // the deadline is kept across interruptions
            return WAIT_FAILED;
        }
        if (n == 0) {
            if (timeout == 0 || deadline.Passed())
                return WAIT_TIMEOUT;
            continue;  // woke a little early, or a bounded slice of a long wait
        }
        // A closed descriptor fails the whole wait, whatever else is set.
        for (const auto& p : fds) {
            if (p.revents & POLLNVAL)
                return WAIT_FAILED;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                if (fds[i].revents & (POLLERR | POLLHUP))
                    return WAIT_FAILED;  // never spin on a descriptor that cannot be waited on
                continue;
            }
            if (events[i].manual)
                return WAIT_OBJECT_0 + static_cast<DWORD>(i);
            switch (TryConsume(events[i].fd)) {
            case Consume::Taken: return WAIT_OBJECT_0 + static_cast<DWORD>(i);
            case Consume::Failed: return WAIT_FAILED;
            case Consume::Lost: break;  // another waiter took it: try the next signalled one
            }
        }
        // Every signalled event was taken by others: wait on with what time remains.
        if (deadline.Passed())
            return WAIT_TIMEOUT;
    }
}

}  // namespace

HANDLE CreateEvent(bool manualReset, bool initiallySet)
{
    const int fd = eventfd(initiallySet ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return Encode(fd, manualReset);
}

bool SetEvent(HANDLE event)
{
    Decoded d;
    if (!Decode(event, &d))
        return false;
    const std::uint64_t one = 1;
    for (;;) {
        const ssize_t n = write(d.fd, &one, sizeof one);
        if (n == static_cast<ssize_t>(sizeof one))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN would mean a counter at its maximum: set beyond doubt.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool ResetEvent(HANDLE event)
{
    Decoded d;
    if (!Decode(event, &d))
        return false;
    // One read empties the counter; EAGAIN means it was not set.
    return TryConsume(d.fd) != Consume::Failed;
}

bool CloseHandle(HANDLE event)
{
    Decoded d;
    if (!Decode(event, &d))
        return false;
    return close(d.fd) == 0;
}

DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds)
{
    Decoded d;
    if (!Decode(event, &d))
        return WAIT_FAILED;
    return WaitAny(std::vector<Decoded>{d}, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* events, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !events)
        return WAIT_FAILED;
    std::vector<Decoded> decoded(count);
    for (DWORD i = 0; i < count; ++i) {
        if (!Decode(events[i], &decoded[i]))
            return WAIT_FAILED;
    }
    return WaitAny(decoded, milliseconds);
}
