#include "ControlFifo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// A longer line is no command: it is dropped rather than kept growing.
constexpr std::size_t kMaxLine = 64 * 1024;
}  // namespace

ControlFifo::~ControlFifo() { Stop(); }

bool ControlFifo::Start(const std::string& path, Handler handler)
{
    if (m_thread.joinable() || path.empty())
        return false;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "wallsim: control path %s is not a FIFO\n", path.c_str());
            return false;
        }
    } else if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "wallsim: cannot make the control FIFO %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return false;
    m_path = path;
    m_handler = std::move(handler);
    m_thread = std::thread(&ControlFifo::Run, this);
    return true;
}

void ControlFifo::Stop()
{
    if (!m_thread.joinable())
        return;
    const std::uint64_t one = 1;
    while (write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread.join();
    close(m_wakeFd);
    m_wakeFd = -1;
}

bool ControlFifo::Pause(int milliseconds)
{
    pollfd wake = {m_wakeFd, POLLIN, 0};
    return poll(&wake, 1, milliseconds) == 0;
}

int ControlFifo::OpenReader()
{
    for (;;) {
        // Non-blocking, so that the open does not wait for a writer.
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (!Pause(200))  // the FIFO went away: look again later
            return -1;
    }
}

void ControlFifo::Run()
{
    int fd = OpenReader();
    while (fd >= 0) {
        m_readSinceOpen = false;
        if (!ReadUntilHangUp(fd)) {
            close(fd);
            return;
        }
        // Every writer has gone. The next reader opens before this one closes,
        // so that a writer never finds the FIFO without one.
        const int next = OpenReader();
        close(fd);
        fd = next;
        TakeLines(true);
        // A hang-up with nothing read must not turn into a busy loop of reopens.
        if (fd >= 0 && !m_readSinceOpen && !Pause(50)) {
            close(fd);
            return;
        }
    }
}

bool ControlFifo::ReadUntilHangUp(int fd)
{
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Pause(200);
        }
        if (fds[1].revents)
            return false;
        if (fds[0].revents & POLLIN) {
            char buf[4096];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0) {
                m_readSinceOpen = true;
                m_pending.append(buf, static_cast<std::size_t>(n));
                TakeLines(false);
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return true;  // end of file: every writer has closed
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return true;
    }
}

void ControlFifo::TakeLines(bool flushPartial)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = m_pending.find('\n', start);
        if (end == std::string::npos)
            break;
        if (m_dropping)
            m_dropping = false;  // the rest of an overlong line
        else
            Deliver(m_pending.substr(start, end - start));
        start = end + 1;
    }
    m_pending.erase(0, start);
    if (m_pending.size() > kMaxLine) {
        std::fprintf(stderr, "wallsim: control line of more than %zu bytes dropped\n", kMaxLine);
        m_pending.clear();
        m_dropping = true;
    }
    if (flushPartial) {
        // A writer that closed without a last line end still meant its line.
        if (!m_pending.empty() && !m_dropping)
            Deliver(m_pending);
        m_pending.clear();
        m_dropping = false;
    }
}

void ControlFifo::Deliver(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    m_handler(line);
}
