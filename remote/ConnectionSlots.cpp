/*
 * Keeps a table of the admitted sockets, keyed by descriptor, each with its shared activity record
 * and a shut-down flag. Admit enforces the capacity, and MakeRoom frees a slot by shutting down
 * the connection that has waited longest. Release removes a slot, and m_shutDown always equals the
 * number of flagged slots still in the table. Every member takes m_lock, and MakeRoom runs under
 * the lock Admit already holds. AcceptConnections ties these together: it accepts, admits, and
 * hands each admitted socket to the caller's start function.
 */
#include "ConnectionSlots.h"

#include <sys/socket.h>

std::shared_ptr<ConnectionActivity> ConnectionSlots::Admit(int socket)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Connections that were shut down leave within moments; until then they
    // count against a hard bound of twice the capacity, so threads and
    // descriptors stay bounded too.
    if (m_slots.size() >= 2 * m_capacity)
        return nullptr;
    // Only slots not yet shut down count against the capacity; with capacity 4, five slots of
    // which one is shut down give 5 - 1 = 4, so room must be made first. The subtraction cannot
    // underflow because m_shutDown never exceeds the slot count.
    if (m_slots.size() - m_shutDown >= m_capacity && !MakeRoom())
        return nullptr;
    auto activity = std::make_shared<ConnectionActivity>();
    m_slots[socket] = Slot{activity, false};
    return activity;
}

bool ConnectionSlots::MakeRoom()
{
    Slot* longest = nullptr;
    int longestSocket = -1;
    // The comparison is strict, so a slot whose WaitingSince is time_point::max() is never picked.
    SocketClock::time_point earliest = SocketClock::time_point::max();
    for (auto& [socket, slot] : m_slots) {
        const SocketClock::time_point since = slot.activity->WaitingSince();
        if (!slot.shutDown && since < earliest) {
            earliest = since;
            longest = &slot;
            longestSocket = socket;
        }
    }
    if (!longest)
        return false;
    // The descriptor stays open and in the table; its own thread wakes, ends, releases and closes
    // it.
    shutdown(longestSocket, SHUT_RDWR);
    longest->shutDown = true;
    ++m_shutDown;
    return true;
}

void ConnectionSlots::Release(int socket)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_slots.find(socket);
    if (found == m_slots.end())
        return;
    // Keeps m_shutDown equal to the number of flagged slots still present.
    if (found->second.shutDown)
        --m_shutDown;
    m_slots.erase(found);
}

void ConnectionSlots::ShutDownAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& [socket, slot] : m_slots) {
        shutdown(socket, SHUT_RDWR);
        // Every socket gets shutdown again, but each slot is counted only once.
        if (!slot.shutDown) {
            slot.shutDown = true;
            ++m_shutDown;
        }
    }
}

std::size_t ConnectionSlots::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_slots.size();
}

void AcceptConnections(int listenSocket, const std::atomic<int>& stop, int wakeFd, ConnectionSlots& slots,
                       const std::function<bool(int socket, std::shared_ptr<ConnectionActivity> activity)>& start)
{
    while (!stop.load(std::memory_order_acquire)) {
        const int socket = AcceptConnection(listenSocket, stop, wakeFd);
        // A negative result is a failed or interrupted accept; the loop checks stop again.
        if (socket < 0)
            continue;
        std::shared_ptr<ConnectionActivity> activity = slots.Admit(socket);
        if (!activity) {
            CloseConnection(socket);
            continue;
        }
        // The slot is released before the close, in the order Release requires.
        if (!start(socket, std::move(activity))) {
            slots.Release(socket);
            CloseConnection(socket);
        }
    }
}
