/*
 * Moves the calling process into a new network namespace and brings its loopback interface up. A
 * flag makes later calls succeed at once. A process with more than one thread is refused.
 */
#include "PrivateNetwork.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

bool g_entered = false;

int ThreadCount()
{
    std::error_code ec;
    int count = 0;
    // Counts the entries under /proc/self/task. If the folder cannot be read the count stays 0,
    // which EnterPrivateNetwork treats as not single-threaded.
    for (std::filesystem::directory_iterator task("/proc/self/task", ec), end; !ec && task != end; task.increment(ec))
        ++count;
    return count;
}

bool LoopbackUp(std::string* error)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Reads lo's current flags first, so that setting up and running keeps the others.
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags |= IFF_UP | IFF_RUNNING;
        ok = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!ok)
        *error = std::string("bringing lo up: ") + std::strerror(errno);
    close(fd);
    return ok;
}

}  // namespace

bool EnterPrivateNetwork(std::string* error)
{
    if (g_entered)
        return true;
    // A namespace is a thread's: the other threads would stay outside.
    if (ThreadCount() != 1) {
        *error = "the process runs more than one thread";
        return false;
    }
    // On failure the error holds errno's text, with a note that the call needs root.
    if (unshare(CLONE_NEWNET) != 0) {
        *error = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno) + " (needs root)";
        return false;
    }
    if (!LoopbackUp(error))
        return false;
    g_entered = true;
    return true;
}
