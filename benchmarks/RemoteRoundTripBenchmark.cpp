// Round trips of the remote control against the running program: the system
// information request (opcode 4, one connection each) beside a bare server
// built as the program builds its own (a listener thread that waits in poll
// before each accept and starts a new thread for each connection, which reads
// the opcode, sends the same bytes and closes), in the same run; and the time
// of an open-window request against its floor (one 100 ms polling step of the
// client plus at most one 1 ms tick). Prints medians with their range. Starts
// bin/panoply-manager beside this program on the simulated wall, with its
// files in a temporary folder, its ports on 127.0.0.1, on the X display in
// $DISPLAY, e.g. under
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bin/remote_round_trip_benchmark [rounds]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int Listener(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 64);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

int Connect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request on a connection of its own, read until the server closes.
std::size_t RoundTrip(int port, const std::vector<unsigned char>& request)
{
    const int fd = Connect(port);
    if (fd < 0)
        return 0;
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    std::size_t total = 0;
    char buffer[4096];
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        total += static_cast<std::size_t>(got);
    close(fd);
    return total;
}

// The bare baseline, built as the program's listener is: a thread waits in
// poll on the listening socket and a wake-up descriptor, accepts, and starts a
// detached thread for each connection, which reads the 4-byte opcode, sends
// the reply and closes.
class BareServer {
public:
    BareServer(int listener, std::size_t replySize)
        : m_listener(listener), m_wake(eventfd(0, EFD_CLOEXEC)), m_reply(replySize, 1), m_thread([this] { Listen(); })
    {
    }
    ~BareServer()
    {
        m_stop = true;
        const std::uint64_t one = 1;
        if (write(m_wake, &one, sizeof one) < 0) {
            // the listener still ends at its next connection
        }
        m_thread.join();
        // Let the last connection threads finish with the reply.
        while (m_open.load() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(m_wake);
    }

private:
    void Listen()
    {
        while (!m_stop) {
            pollfd waiting[2] = {{m_listener, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (poll(waiting, 2, -1) <= 0 || !(waiting[0].revents & POLLIN))
                continue;
            const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            ++m_open;
            std::thread([this, fd] { Serve(fd); }).detach();
        }
    }

    void Serve(int fd)
    {
        char opcode[4];
        std::size_t got = 0;
        while (got < 4) {
            const ssize_t n = recv(fd, opcode + got, 4 - got, 0);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got == 4)
            send(fd, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_RDWR);
        close(fd);
        --m_open;
    }

    const int m_listener;
    const int m_wake;
    const std::vector<unsigned char> m_reply;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_open{0};
    std::thread m_thread;
};

std::vector<unsigned char> Ints(std::initializer_list<std::int32_t> values)
{
    std::vector<unsigned char> out;
    for (std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> shift));
    return out;
}

// The median, the fastest and the slowest.
struct Figure {
    double median;
    double low;
    double high;
};

Figure Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return Figure{values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 500;
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    const fs::path temp = fs::temp_directory_path() / ("remote-benchmark-" + std::to_string(getpid()));
    fs::create_directories(temp / "data");
    fs::copy(fs::path(PANOPLY_SOURCE_DIR) / "resources", temp / "work", fs::copy_options::recursive);

    int port = 0;
    close(Listener(port));  // a free port for the program
    const pid_t program = fork();
    if (program == 0) {
        chdir((temp / "work").c_str());
        setenv("PANOPLY_SERVER_PORT", std::to_string(port).c_str(), 1);
        setenv("PANOPLY_PREVIEW_PORT", "0", 1);
        setenv("PANOPLY_REMOTE_ADDRESS", "127.0.0.1", 1);
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (temp / "etc").c_str(), 1);
        setenv("PANOPLY_SHUTDOWN_COMMAND", (fs::path(PANOPLY_SOURCE_DIR) / "scripts/record-shutdown").c_str(), 1);
        setenv("WALLSIM_CONFIG", (fs::path(PANOPLY_SOURCE_DIR) / "tests/walls/remote-control.ini").c_str(), 1);
        const std::string binary = (self / "panoply-manager").string();
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto give_up = Clock::now() + std::chrono::seconds(20);
    while (RoundTrip(port, Ints({4})) == 0 && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t replySize = RoundTrip(port, Ints({4}));
    if (replySize == 0) {
        std::fprintf(stderr, "the program did not answer on port %d\n", port);
        kill(program, SIGKILL);
        return 1;
    }

    int barePort = 0;
    const int bareListener = Listener(barePort);
    std::vector<double> remote, bare;
    {
        BareServer server(bareListener, replySize);
        for (int i = 0; i < rounds; ++i) {
            auto start = Clock::now();
            RoundTrip(port, Ints({4}));
            remote.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            start = Clock::now();
            RoundTrip(barePort, Ints({4}));
            bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    close(bareListener);

    std::vector<double> opens;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        RoundTrip(port, Ints({9, 0, 100, 100, 320, 240, 0, 0, 0, 0, 100 + i}));
        opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        RoundTrip(port, Ints({6}));
    }
    const double floorMs = 101.0;

    const Figure served = Summarise(remote);
    const Figure baseline = Summarise(bare);
    const Figure open = Summarise(opens);
    std::printf("system information (%zu bytes), median of %d round trips (range in brackets):\n", replySize, rounds);
    std::printf("  program      %8.1f us (%.1f to %.1f)\n", served.median, served.low, served.high);
    std::printf("  bare server  %8.1f us (%.1f to %.1f)\n", baseline.median, baseline.low, baseline.high);
    std::printf("  ratio        %8.2f\n", served.median / baseline.median);
    std::printf("open window, median of %zu: %.1f ms (%.1f to %.1f) against a floor of %.0f ms: ratio %.3f\n",
                opens.size(), open.median, open.low, open.high, floorMs, open.median / floorMs);

    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    fs::remove_all(temp);
    return 0;
}
