#pragma once
// One remote-control connection's socket with its deadlines, so that a silent
// or slow peer holds its own connection only for a bounded time: the first
// byte of a request may take up to the idle deadline, the rest of the request
// the request deadline from that byte on, and each reply must be taken by the
// peer within the send deadline. Once a reply could not be sent whole the
// connection is finished: its requests can no longer be told apart.
#include <atomic>
#include <chrono>
#include <cstddef>

#include "RemoteSockets.h"

struct RemoteDeadlines {
    SocketClock::duration idle = std::chrono::seconds(60);
    SocketClock::duration request = std::chrono::seconds(10);
    SocketClock::duration send = std::chrono::seconds(30);
};

// The idle deadline in seconds from PANOPLY_REMOTE_IDLE_SECONDS (1 to 86400,
// else the default of 60 seconds); the other deadlines as by default.
RemoteDeadlines RemoteDeadlinesFromEnvironment();

// Since when a connection waits on its peer (for bytes to come, or to take the
// bytes of a reply); the listeners make room by ending the one that has waited
// longest. A connection that is being served waits on the program, not on its peer.
class ConnectionActivity {
public:
    ConnectionActivity() { Restart(); }
    // Waits on the peer from now on, or since it began to wait.
    void WaitingOnPeer()
    {
        if (m_since.load(std::memory_order_relaxed) == kServed)
            Restart();
    }
    // Waits on the peer from now on (a request has begun).
    void Restart() { m_since.store(SocketClock::now().time_since_epoch().count(), std::memory_order_relaxed); }
    void Served() { m_since.store(kServed, std::memory_order_relaxed); }
    // max() while the connection is being served.
    SocketClock::time_point WaitingSince() const;

private:
    static constexpr SocketClock::rep kServed = SocketClock::duration::max().count();
    std::atomic<SocketClock::rep> m_since{kServed};
};

class RemoteConnection {
public:
    // activity may be null (a connection no listener looks at).
    RemoteConnection(int socket, const RemoteDeadlines& deadlines, ConnectionActivity* activity = nullptr);
    RemoteConnection(const RemoteConnection&) = delete;
    RemoteConnection& operator=(const RemoteConnection&) = delete;

    // A field that begins a request, or the next record of a repeated one:
    // its first byte within the idle deadline, then the request deadline runs.
    bool ReceiveStart(void* buffer, std::size_t n);
    // A field that follows within the request begun by the last ReceiveStart.
    bool ReceiveRest(void* buffer, std::size_t n);
    // One reply, whole, within the send deadline; false (and the connection is
    // finished) when it could not be.
    bool Send(const void* buffer, std::size_t n);

private:
    bool Receive(char* bytes, std::size_t n);

    int m_socket;
    RemoteDeadlines m_deadlines;
    ConnectionActivity* m_activity;
    SocketClock::time_point m_requestEnd{};
    bool m_finished = false;
};
