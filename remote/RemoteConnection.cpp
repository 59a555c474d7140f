/*
 * Applies the connection deadlines to each read and send, and keeps the shared activity mark
 * current. The mark is set to waiting on the peer while bytes are awaited, and to served once a
 * field is whole or a reply has gone out.
 */
#include "RemoteConnection.h"

RemoteDeadlines RemoteDeadlinesFromEnvironment()
{
    RemoteDeadlines deadlines;
    // Seconds of the default idle deadline (60), which an unset or out-of-range variable leaves in
    // place.
    const long defaultSeconds = std::chrono::duration_cast<std::chrono::seconds>(deadlines.idle).count();
    deadlines.idle =
        std::chrono::seconds(NumberFromEnvironment("PANOPLY_REMOTE_IDLE_SECONDS", 1, 86400, defaultSeconds));
    return deadlines;
}

SocketClock::time_point ConnectionActivity::WaitingSince() const
{
    const SocketClock::rep since = m_since.load(std::memory_order_relaxed);
    // A served connection reports the latest possible time, so it never counts as the one that has
    // waited longest.
    if (since == kServed)
        return SocketClock::time_point::max();
    return SocketClock::time_point(SocketClock::duration(since));
}

RemoteConnection::RemoteConnection(int socket, const RemoteDeadlines& deadlines, ConnectionActivity* activity)
    : m_socket(socket), m_deadlines(deadlines), m_activity(activity)
{
}

bool RemoteConnection::ReceiveStart(void* buffer, std::size_t n)
{
    if (m_finished)
        return false;
    auto* bytes = static_cast<char*>(buffer);
    if (m_activity)
        m_activity->WaitingOnPeer();
    // Only the first bytes may take up to the idle deadline. A result of 0 finishes the
    // connection, and every later call then returns false.
    const std::size_t got = ReceiveSomeBy(m_socket, bytes, n, SocketClock::now() + m_deadlines.idle);
    if (got == 0) {
        m_finished = true;
        return false;
    }
    // A request has begun: its peer is no longer idle.
    m_requestEnd = SocketClock::now() + m_deadlines.request;
    if (m_activity)
        m_activity->Restart();
    // The rest of the field comes under the request deadline; for a 4-byte field of which 1 byte
    // came here, Receive waits for the other 3.
    return Receive(bytes + got, n - got);
}

bool RemoteConnection::ReceiveRest(void* buffer, std::size_t n)
{
    if (m_finished)
        return false;
    if (m_activity)
        m_activity->WaitingOnPeer();
    return Receive(static_cast<char*>(buffer), n);
}

bool RemoteConnection::Receive(char* bytes, std::size_t n)
{
    for (std::size_t done = 0; done < n;) {
        // Every piece shares the one end time set by ReceiveStart, so many slow pieces cannot
        // stretch a request past it.
        const std::size_t got = ReceiveSomeBy(m_socket, bytes + done, n - done, m_requestEnd);
        if (got == 0) {
            m_finished = true;
            return false;
        }
        done += got;
    }
    if (m_activity)
        m_activity->Served();
    return true;
}

bool RemoteConnection::Send(const void* buffer, std::size_t n)
{
    if (m_finished)
        return false;
    if (m_activity)
        m_activity->WaitingOnPeer();
    if (SendAllBy(m_socket, buffer, n, SocketClock::now() + m_deadlines.send) != n) {
        m_finished = true;
        return false;
    }
    if (m_activity)
        m_activity->Served();
    return true;
}
