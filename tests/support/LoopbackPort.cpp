#include "LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Below the ephemeral range (32768 and up unless the machine is set otherwise).
constexpr int kFirstPort = 20000;
constexpr int kPortCount = 10000;

// Holds the abstract name of the port; -1 when another holder has it.
int Reserve(int port)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "panoply-test-port-" + std::to_string(port);
    // An abstract name: a leading zero byte, no file.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Listening on 127.0.0.1 works as the program's listener does it (address
// reuse on): nothing else listens on the port there or on every address.
bool Listenable(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 1) == 0;
    close(fd);
    return ok;
}

}  // namespace

LoopbackPort::LoopbackPort()
{
    // Processes start their search at different places, so they rarely meet.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned start = static_cast<unsigned>(getpid()) * 7919u + static_cast<unsigned>(now);
    for (int i = 0; i < kPortCount; ++i) {
        const int port = kFirstPort + static_cast<int>((start + static_cast<unsigned>(i)) % kPortCount);
        const int reservation = Reserve(port);
        if (reservation < 0)
            continue;
        if (Listenable(port)) {
            m_reservation = reservation;
            m_port = port;
            return;
        }
        close(reservation);
    }
}

LoopbackPort::~LoopbackPort()
{
    if (m_reservation >= 0)
        close(m_reservation);
}

int ConnectLoopback(int port, int receiveTimeoutSeconds)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    timeval timeout{receiveTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}
