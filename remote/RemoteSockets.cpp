#include "RemoteSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

std::size_t ReceiveAll(int socket, void* buffer, std::size_t n)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = recv(socket, bytes + done, n - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        done += static_cast<std::size_t>(got);
    }
    return n;
}

std::size_t SendAll(int socket, const void* buffer, std::size_t n)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t sent = send(socket, bytes + done, n - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return 0;
        done += static_cast<std::size_t>(sent);
    }
    return n;
}

int PortFromEnvironment(const char* variable, int defaultPort)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return defaultPort;
    char* end = nullptr;
    errno = 0;
    const long port = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || port < 0 || port > 65535)
        return defaultPort;
    return static_cast<int>(port);
}
