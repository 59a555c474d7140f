// The program's remote host with a stand-in for the GUI thread's command
// timer: a peer that asks for a snapshot and never reads it keeps no other
// client from its own, and is cut off after the send deadline.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "remote/CommandHandOff.h"
#include "remote/ProgramRemoteHost.h"
#include "remote/RemoteSockets.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

Bytes Ints(std::initializer_list<std::int32_t> values)
{
    Bytes out;
    for (std::int32_t value : values)
        PutInt32(out, value);
    return out;
}

// Serves snapshot requests as the command timer does: writes the file, then
// clears the flag. Input 0's snapshot is far larger than the socket buffers.
class SnapshotServer {
public:
    static constexpr std::size_t kLargeSize = 4u << 20;
    static constexpr std::size_t kSmallSize = 10;

    explicit SnapshotServer(std::string path) : m_path(std::move(path))
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                if (g_captureRequest.load(std::memory_order_acquire)) {
                    std::int32_t input;
                    {
                        std::lock_guard<std::mutex> guard(HandOffLock());
                        input = g_captureInput;
                    }
                    std::ofstream(m_path, std::ios::binary) << std::string(input == 0 ? kLargeSize : kSmallSize, 'j');
                    ++served;
                    g_captureRequest.store(0, std::memory_order_release);
                }
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~SnapshotServer()
    {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<int> served{0};

private:
    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A connection served on a thread of its own; the client's reads give up after 5 s.
class Client {
public:
    Client(RemoteHost& host, const RemoteDeadlines& deadlines)
    {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, m_pair), 0);
        timeval timeout{5, 0};
        setsockopt(m_pair[0], SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        m_server = std::thread([this, &host, deadlines] {
            ServeConnection(m_pair[1], host, deadlines);
            ended = true;
            close(m_pair[1]);
        });
    }
    ~Client()
    {
        Close();
        m_server.join();
    }
    void Send(const Bytes& bytes) { SendAll(m_pair[0], bytes.data(), bytes.size()); }
    // Everything until the server ends the connection, or 5 s pass.
    Bytes ReadToEnd()
    {
        Bytes reply;
        unsigned char buffer[8192];
        for (ssize_t got; (got = recv(m_pair[0], buffer, sizeof buffer, 0)) > 0;)
            reply.insert(reply.end(), buffer, buffer + got);
        return reply;
    }
    void Close()
    {
        if (m_pair[0] >= 0)
            close(m_pair[0]);
        m_pair[0] = -1;
    }
    std::atomic<bool> ended{false};

private:
    int m_pair[2] = {-1, -1};
    std::thread m_server;
};

class ProgramRemoteHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/remote-host-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string dir;
};

TEST_F(ProgramRemoteHostTest, APeerThatNeverReadsItsSnapshotKeepsNoOtherClientFromTheirs)
{
    ProgramRemoteHost host(dir, dir + "/image.jpg");
    SnapshotServer gui(dir + "/image.jpg");
    RemoteDeadlines patient;
    patient.send = 60s;
    Client stalled(host, patient);
    stalled.Send(Ints({OP_CAPTURE, 0}));
    for (int i = 0; i < 500 && gui.served.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(gui.served.load(), 1);
    std::this_thread::sleep_for(200ms);  // its reply fills the socket buffers

    Client reader(host, RemoteDeadlines());
    reader.Send(Ints({OP_CAPTURE, 1}));
    const Bytes reply = reader.ReadToEnd();
    EXPECT_EQ(reply.size(), kCaptureInfoSize + kSnapshotBlockSize) << "the second client gets its snapshot";
    EXPECT_FALSE(stalled.ended.load()) << "while the first still waits for its peer";
    stalled.Close();
}

TEST_F(ProgramRemoteHostTest, ASnapshotThatIsNotReadIsCutOffAfterTheSendDeadline)
{
    ProgramRemoteHost host(dir, dir + "/image.jpg");
    SnapshotServer gui(dir + "/image.jpg");
    RemoteDeadlines deadlines;
    deadlines.send = 300ms;
    Client stalled(host, deadlines);
    stalled.Send(Ints({OP_CAPTURE, 0}));
    for (int i = 0; i < 500 && gui.served.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    const auto served = std::chrono::steady_clock::now();
    for (int i = 0; i < 500 && !stalled.ended.load(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(stalled.ended.load());
    EXPECT_LT(std::chrono::steady_clock::now() - served, 3s);
    // What the peer finds when it reads at last: part of the image, then the end.
    const Bytes part = stalled.ReadToEnd();
    EXPECT_GT(part.size(), kCaptureInfoSize);
    EXPECT_LT(part.size(), kCaptureInfoSize + SnapshotServer::kLargeSize);
    EXPECT_FALSE(fs::exists(dir + "/image.jpg"));
}

}  // namespace
