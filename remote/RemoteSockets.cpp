#include "RemoteSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// Room for a burst of clients connecting at once: a queue of 5 overflows under
// a few dozen, and the kernel then resets the connections it cannot queue.
constexpr int kListenBacklog = 128;
}  // namespace

int OpenListenSocket(int port, const std::string& address, std::string* error)
{
    auto fail = [&](int fd, const char* what) {
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return -1;
    };
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!address.empty() && inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        errno = EINVAL;
        return fail(-1, "address");
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(fd, "socket");
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return fail(fd, "bind");
    if (listen(fd, kListenBacklog) != 0)
        return fail(fd, "listen");
    return fd;
}

void CloseListenSocket(int socket)
{
    if (socket != -1)
        close(socket);
}

int AcceptConnection(int listenSocket, const std::atomic<int>& stop, int wakeFd, int pollMs)
{
    // accept itself does not return when another thread closes the socket:
    // wait in poll, woken by the stop's descriptor, and look at the flag.
    while (!stop.load(std::memory_order_acquire)) {
        pollfd waiting[2] = {{listenSocket, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = poll(waiting, wakeFd >= 0 ? 2 : 1, pollMs);
        if (ready < 0 && errno != EINTR)
            return -1;
        if (ready <= 0 || !(waiting[0].revents & POLLIN))
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int fd;
        do
            fd = accept4(listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        return fd;
    }
    return -1;
}

void CloseConnection(int socket)
{
    if (socket >= 0)
        close(socket);
}

namespace {

// Waits until the socket is ready for events or the deadline has passed;
// false at the deadline or on an error.
bool WaitForSocket(int socket, short events, SocketClock::time_point deadline)
{
    for (;;) {
        int timeoutMs = -1;
        if (deadline != SocketClock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SocketClock::now()).count();
            if (left <= 0)
                return false;
            timeoutMs = left > INT_MAX ? INT_MAX : static_cast<int>(left);
        }
        pollfd waiting{socket, events, 0};
        const int ready = poll(&waiting, 1, timeoutMs);
        if (ready > 0)
            return true;  // readable, writable, closed or failed: the call that follows tells which
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

}  // namespace

std::size_t ReceiveSomeBy(int socket, void* buffer, std::size_t n, SocketClock::time_point deadline)
{
    for (;;) {
        if (!WaitForSocket(socket, POLLIN, deadline))
            return 0;
        const ssize_t got = recv(socket, buffer, n, MSG_DONTWAIT);
        if (got > 0)
            return static_cast<std::size_t>(got);
        if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return 0;
    }
}

std::size_t SendAllBy(int socket, const void* buffer, std::size_t n, SocketClock::time_point deadline)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        if (!WaitForSocket(socket, POLLOUT, deadline))
            return 0;
        // Without waiting: a blocking send of more than the buffer takes would
        // wait for the peer past the deadline.
        const ssize_t sent = send(socket, bytes + done, n - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            done += static_cast<std::size_t>(sent);
        else if (sent == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return 0;
    }
    return n;
}

std::size_t ReceiveAll(int socket, void* buffer, std::size_t n)
{
    auto* bytes = static_cast<char*>(buffer);
    for (std::size_t done = 0; done < n;) {
        const std::size_t got = ReceiveSomeBy(socket, bytes + done, n - done, SocketClock::time_point::max());
        if (got == 0)
            return 0;
        done += got;
    }
    return n;
}

std::size_t SendAll(int socket, const void* buffer, std::size_t n)
{
    return SendAllBy(socket, buffer, n, SocketClock::time_point::max());
}

long NumberFromEnvironment(const char* variable, long lowest, long highest, long defaultValue)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return defaultValue;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < lowest || number > highest)
        return defaultValue;
    return number;
}

int PortFromEnvironment(const char* variable, int defaultPort)
{
    return static_cast<int>(NumberFromEnvironment(variable, 0, 65535, defaultPort));
}
