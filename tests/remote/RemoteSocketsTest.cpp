// The socket layer on loopback: a blocked accept ends promptly on the stop
// flag, a taken port is refused with its reason, whole fields or nothing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "remote/RemoteSockets.h"

namespace {

int BoundPort(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(RemoteSocketsTest, BlockedAcceptEndsPromptlyOnTheStopFlag)
{
    const int listener = OpenListenSocket(0, "127.0.0.1");
    ASSERT_GE(listener, 0);
    const int wake = eventfd(0, EFD_CLOEXEC);
    std::atomic<int> stop{0};
    std::chrono::steady_clock::time_point returned;
    // The flag's own look comes only every 10 s: the wake descriptor ends the wait.
    std::thread waiter([&] {
        EXPECT_EQ(AcceptConnection(listener, stop, wake, 10000), -1);
        returned = std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto raised = std::chrono::steady_clock::now();
    stop = 1;
    const std::uint64_t one = 1;
    ASSERT_EQ(write(wake, &one, sizeof one), 8);
    waiter.join();
    EXPECT_LT(returned - raised, std::chrono::milliseconds(500));
    // A stop raised earlier ends a new wait at once.
    EXPECT_EQ(AcceptConnection(listener, stop, wake, 10000), -1);
    close(wake);
    CloseListenSocket(listener);
}

TEST(RemoteSocketsTest, TakenPortIsRefusedWithItsReasonAndFieldsComeWhole)
{
    const int listener = OpenListenSocket(0, "127.0.0.1");
    ASSERT_GE(listener, 0);
    std::string error;
    EXPECT_EQ(OpenListenSocket(BoundPort(listener), "127.0.0.1", &error), -1);
    EXPECT_NE(error.find("bind"), std::string::npos) << error;
    EXPECT_EQ(OpenListenSocket(1, "no address", &error), -1);

    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(BoundPort(listener)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::atomic<int> stop{0};
    const int server = AcceptConnection(listener, stop);
    ASSERT_GE(server, 0);
    EXPECT_EQ(SendAll(client, "abcdef", 6), 6u);
    char field[4];
    EXPECT_EQ(ReceiveAll(server, field, 4), 4u);
    close(client);
    // Two bytes are left of a 4-byte field: the field fails.
    EXPECT_EQ(ReceiveAll(server, field, 4), 0u);
    // The peer has gone: a send fails without SIGPIPE.
    char block[65536] = {};
    std::size_t sent = 1;
    for (int i = 0; i < 64 && sent; ++i)
        sent = SendAll(server, block, sizeof block);
    EXPECT_EQ(sent, 0u);
    CloseConnection(server);
    CloseListenSocket(listener);
}

TEST(RemoteSocketsTest, PortsFromTheEnvironment)
{
    struct Case {
        const char* value;
        int port;
    } cases[] = {{"18111", 18111}, {"0", 0}, {"65536", 811}, {"-1", 811}, {"81x", 811}, {"", 811}};
    for (const Case& c : cases) {
        setenv("PANOPLY_TEST_PORT", c.value, 1);
        EXPECT_EQ(PortFromEnvironment("PANOPLY_TEST_PORT", 811), c.port) << c.value;
    }
    unsetenv("PANOPLY_TEST_PORT");
    EXPECT_EQ(PortFromEnvironment("PANOPLY_TEST_PORT", 809), 809);
}

}  // namespace
