#pragma once
// The open connections of the remote control and the room for them. Each
// connection is closed only by its own thread; the table can shut one down
// (wake it from its wait on the peer) so that it ends by itself.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "RemoteConnection.h"

class ConnectionSlots {
public:
    explicit ConnectionSlots(std::size_t capacity) : m_capacity(capacity) {}
    ConnectionSlots(const ConnectionSlots&) = delete;
    ConnectionSlots& operator=(const ConnectionSlots&) = delete;

    // Takes a slot for a connection just accepted. When every slot is taken,
    // the connection that has waited on its peer longest is shut down to make
    // room (an idle one or one whose peer does not read). null when there is
    // no such connection, every one being served: the caller closes the socket.
    std::shared_ptr<ConnectionActivity> Admit(int socket);
    // The connection's thread is done with it; call before closing the socket,
    // so that a shut-down never reaches a later socket of the same number.
    void Release(int socket);
    // Shuts every connection down (the program closes); their threads end them.
    void ShutDownAll();
    // The connections not yet released.
    std::size_t Count() const;

private:
    struct Slot {
        std::shared_ptr<ConnectionActivity> activity;
        bool shutDown = false;
    };
    // Shuts down the open connection waiting on its peer the longest; false when none waits.
    bool MakeRoom();

    const std::size_t m_capacity;
    mutable std::mutex m_lock;
    std::map<int, Slot> m_slots;
    std::size_t m_shutDown = 0;
};

// Accepts connections on the listening socket until stop is raised (wakeFd
// as for AcceptConnection): each admitted one goes to start, which returns
// false when it could not take it; refused or not taken ones are closed here.
void AcceptConnections(int listenSocket, const std::atomic<int>& stop, int wakeFd, ConnectionSlots& slots,
                       const std::function<bool(int socket, std::shared_ptr<ConnectionActivity> activity)>& start);
