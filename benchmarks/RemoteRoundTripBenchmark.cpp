// Round trips of the remote control against the running program: the system
// information request (opcode 4, one connection each) beside a bare loopback
// echo server answering the same bytes in the same run, and the time of an
// open-window request against its floor (one 100 ms polling step of the
// client plus at most one 1 ms tick). Starts bin/panoply-manager beside this
// program on the simulated wall, with its files in a temporary folder, on the
// X display in $DISPLAY, e.g. under
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bin/remote_round_trip_benchmark [rounds]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The bare baseline: accepts, reads the 4-byte opcode, sends the reply, closes.
void EchoServer(int listener, std::size_t replySize, int connections)
{
    std::vector<unsigned char> reply(replySize, 1);
    for (int i = 0; i < connections; ++i) {
        const int fd = accept(listener, nullptr, nullptr);
        char opcode[4];
        std::size_t got = 0;
        while (got < 4) {
            const ssize_t n = recv(fd, opcode + got, 4 - got, 0);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(fd);
    }
}

std::vector<unsigned char> Ints(std::initializer_list<std::int32_t> values)
{
    std::vector<unsigned char> out;
    for (std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> shift));
    return out;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

    int echoPort = 0;
    const int echoListener = Listener(echoPort);
    std::thread echo(EchoServer, echoListener, replySize, rounds);
    std::vector<double> remote, bare;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        RoundTrip(port, Ints({4}));
        remote.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        start = Clock::now();
        RoundTrip(echoPort, Ints({4}));
        bare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    echo.join();
    close(echoListener);

    std::vector<double> opens;
    for (int i = 0; i < 10; ++i) {
        const auto start = Clock::now();
        RoundTrip(port, Ints({9, 0, 100, 100, 320, 240, 0, 0, 0, 0, 100 + i}));
        opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        RoundTrip(port, Ints({6}));
    }
    const double floorMs = 101.0;

    std::printf("system information (%zu bytes), median of %d round trips:\n", replySize, rounds);
    std::printf("  program   %8.1f us\n  bare echo %8.1f us\n  ratio     %8.2f\n", Median(remote), Median(bare),
                Median(remote) / Median(bare));
    std::printf("open window, median of %zu: %.1f ms against a floor of %.0f ms: ratio %.3f\n", opens.size(),
                Median(opens), floorMs, Median(opens) / floorMs);

    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    fs::remove_all(temp);
    return 0;
}
