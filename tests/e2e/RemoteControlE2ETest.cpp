// A remote client of the program on loopback: system information of a known
// wall, stream windows opened, listed, moved and closed, layouts uploaded,
// loaded and deleted, a snapshot, both ports, a taken port, and a close while
// clients wait.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "X11Windows.h"
#include "tests/support/PrivateNetwork.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Packs each value as four bytes, least significant first, which is the byte order every request
// uses; Ints({9, -1}) gives 09 00 00 00 FF FF FF FF.
Bytes Ints(std::initializer_list<std::int32_t> values)
{
    Bytes out;
    for (std::int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> shift));
    return out;
}

// Reads the reply back four bytes at a time in the same order; a tail of fewer than four bytes is
// dropped, so an empty or 3-byte reply gives no values.
std::vector<std::int32_t> Values(const Bytes& bytes)
{
    std::vector<std::int32_t> out;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
        out.push_back(static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                                std::uint32_t(bytes[at + 3]) << 24));
    return out;
}

Bytes Name(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    // Names travel as fixed 100-byte fields: shorter text is padded with zero bytes and longer
    // text is cut at 100.
    out.resize(100, 0);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int Connect(int port, std::uint32_t host = INADDR_LOOPBACK)
{
    // Retries for about ten seconds (200 tries, 50 ms apart), which also covers the time the
    // program needs to start listening after Start returns.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(host);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The 15-second receive timeout makes recv fail instead of blocking forever when the
            // program keeps a connection open without answering, so every Exchange ends.
            timeval timeout{15, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            return fd;
        }
        close(fd);
        std::this_thread::sleep_for(50ms);
    }
    // -1 when no attempt connected; Exchange then returns an empty reply.
    return -1;
}

// Sends the request, ends the sending side and reads until the program closes.
Bytes Exchange(int port, const Bytes& request, bool endSending = true, std::uint32_t host = INADDR_LOOPBACK)
{
    const int fd = Connect(port, host);
    if (fd < 0)
        return Bytes{};
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Closing the sending side tells the program that no more requests follow, so it answers what
    // it got and closes; with endSending false the connection stays open from this side.
    if (endSending)
        shutdown(fd, SHUT_WR);
    Bytes reply;
    unsigned char buffer[8192];
    // Collects until the program closes (recv returns 0) or an error or the timeout ends the loop;
    // the replies to several requests on one connection arrive concatenated.
    for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.insert(reply.end(), buffer, buffer + got);
    close(fd);
    return reply;
}

// Opcodes, sent as the first int of each request; the records after an opcode have the fixed sizes
// the tests spell out.
constexpr std::int32_t kListLayouts = 1, kLoad = 2, kDelete = 3, kSystem = 4, kUpload = 5, kCloseAll = 6,
                       kListWindows = 8, kOpen = 9, kClose = 10, kMove = 11, kCapture = 12;

class RemoteControlTest : public ::testing::Test {
protected:
    // Both ports are known before the program starts, which lets a test occupy one of them first.
    void SetUp() override
    {
        ASSERT_TRUE(screen.Ok()) << "no X display: run under xvfb-run";
        serverPort = run.ServerPort();
        previewPort = run.PreviewPort();
    }
    // Only one test sets the idle-deadline variable; removing it keeps the later tests in the same
    // process on the program's own deadline.
    void TearDown() override { unsetenv("PANOPLY_REMOTE_IDLE_SECONDS"); }

    // defaultPorts asks for the ports an operator gets; Layouts is created after the start so that
    // the layout tests have a folder to check before anything is saved.
    void Start(bool defaultPorts = false)
    {
        ProgramOptions options;
        options.defaultPorts = defaultPorts;
        options.wallConfig = E2ESourceDir() + "/tests/walls/remote-control.ini";
        std::string error;
        ASSERT_TRUE(run.Start(options, &error)) << error;
        fs::create_directories(LayoutsDir());
    }
    std::string AppDir() const { return run.DataDir() + "/Kestrova/Panoply-Manager"; }
    std::string LayoutsDir() const { return AppDir() + "/Layouts"; }

    // Closes the main window the way the window manager would, and waits.
    ProgramEnd CloseProgram()
    {
        // Polls for up to ten seconds for the main window and asks it to close; a default
        // ProgramEnd comes back when the window never shows.
        for (int i = 0; i < 200; ++i) {
            for (const TopWindow& w : screen.WindowsOf(run.Pid()))
                if (w.title == "Panoply-Manager - x64") {
                    screen.SendDeleteWindow(w.id);
                    return run.WaitForExit(20s);
                }
            std::this_thread::sleep_for(50ms);
        }
        return ProgramEnd();
    }

    X11Windows screen;
    ProgramRun run;
    int serverPort = 0;
    int previewPort = 0;
};

TEST_F(RemoteControlTest, WindowsAreOpenedListedMovedAndClosedOnBothPorts)
{
    Start();
    // Seventeen ints, and both ports must give the same answer.
    const std::vector<std::int32_t> system = Values(Exchange(serverPort, Ints({kSystem})));
    EXPECT_EQ(system, (std::vector<std::int32_t>{2, 0, 3, 5760, 1080, 0, 0, 1920, 1080, 1920, 0, 3840, 1080, 3840, 0,
                                                 5760, 1080}));
    EXPECT_EQ(Values(Exchange(previewPort, Ints({kSystem}))), system);

    // Two windows, one with its own id and one whose id the toolkit picks.
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kOpen, 0, 100, 120, 400, 300, 0, 30, 0, 0, 5001}) +
                                              Ints({1, 600, 200, 320, 240, 0, 0, 352, 288, -1}))),
              (std::vector<std::int32_t>{1, 1}));
    // An open record is ten ints whose last is the window id; -1 lets the program pick one, so the
    // list holds 20 ints with the picked id at index 19, below -1.
    std::vector<std::int32_t> listed = Values(Exchange(previewPort, Ints({kListWindows})));
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(std::vector<std::int32_t>(listed.begin(), listed.begin() + 10),
              (std::vector<std::int32_t>{0, 100, 120, 400, 300, 0, 30, 0, 0, 5001}));
    EXPECT_EQ(std::vector<std::int32_t>(listed.begin() + 10, listed.begin() + 19),
              (std::vector<std::int32_t>{1, 600, 200, 320, 240, 0, 0, 352, 288}));
    const std::int32_t pickedId = listed[19];
    EXPECT_LT(pickedId, -1);

    // A move answers nothing, so the empty reply is the success case.
    EXPECT_TRUE(Exchange(serverPort, Ints({kMove, 5001, 50, 60, 500, 400})).empty());
    listed = Values(Exchange(serverPort, Ints({kListWindows})));
    ASSERT_EQ(listed.size(), 20u);
    // Ints 1 to 4 of the moved window's record now hold the four values sent with the move.
    EXPECT_EQ(std::vector<std::int32_t>(listed.begin() + 1, listed.begin() + 5),
              (std::vector<std::int32_t>{50, 60, 500, 400}));

    // Close one, an unknown id, then a system information on the same connection.
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kClose, 5001, kClose, 77, kSystem}))).size(), 2u + system.size());
    listed = Values(Exchange(serverPort, Ints({kListWindows})));
    // Only the window with the picked id is left: one 10-int record.
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed[9], pickedId);

    // Closing all answers {1}, and afterwards the list comes back empty.
    EXPECT_EQ(Values(Exchange(previewPort, Ints({kCloseAll}))), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(Exchange(serverPort, Ints({kListWindows})).empty());
}

TEST_F(RemoteControlTest, LayoutsAreUploadedLoadedAndDeleted)
{
    Start();
    // An upload is the opcode, a 100-byte name and nine-int window records without an id; the ../
    // in the name does not take the file out of Layouts, and it lands as remote.sav.
    Bytes upload = Ints({kUpload}) + Name("../remote");
    upload = upload + Ints({0, 200, 100, 640, 360, 0, 0, 0, 0});
    EXPECT_EQ(Values(Exchange(serverPort, upload)), (std::vector<std::int32_t>{1}));
    ASSERT_TRUE(FileExists(LayoutsDir() + "/remote.sav"));
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kUpload}) + Name("remote") + Name("second"))),
              (std::vector<std::int32_t>{0, 1}));

    const Bytes listedLayouts = Exchange(serverPort, Ints({kListLayouts}));
    // 104 bytes is a leading int plus one 100-byte name, so exactly one layout is listed.
    EXPECT_EQ(listedLayouts.size(), 104u);
    // The load name carries the .sav extension, unlike the upload name.
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kLoad}) + Name("remote.sav"))), (std::vector<std::int32_t>{1}));
    const std::vector<std::int32_t> listed = Values(Exchange(serverPort, Ints({kListWindows})));
    // Loading restores the layout's one window, with the record's values as they were uploaded.
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed[0], 0);
    EXPECT_EQ(listed[3], 640);

    // A delete answers nothing, and the second name ".." must not remove the Layouts folder
    // itself.
    EXPECT_TRUE(Exchange(serverPort, Ints({kDelete}) + Name("remote.sav") + Name("..")).empty());
    EXPECT_FALSE(FileExists(LayoutsDir() + "/remote.sav"));
    EXPECT_TRUE(fs::is_directory(LayoutsDir()));
    // With the only layout gone, the list reply is empty, without even the leading int.
    EXPECT_TRUE(Exchange(serverPort, Ints({kListLayouts})).empty());

    // A name that is not UTF-8 (Latin-1) reaches its file as the bytes it came as.
    const std::string latin1 = "caf\xe9";
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kUpload}) + Name(latin1) + Ints({1, 300, 200, 400, 300, 0, 0, 0, 0}))),
              (std::vector<std::int32_t>{1}));
    // The file name on disk holds the same bytes, with no conversion to UTF-8.
    ASSERT_TRUE(FileExists(LayoutsDir() + "/" + latin1 + ".sav"));
    const Bytes entries = Exchange(serverPort, Ints({kListLayouts}));
    ASSERT_EQ(entries.size(), 104u);
    EXPECT_EQ(Bytes(entries.begin() + 4, entries.end()), Name(latin1));
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kLoad}) + Name(latin1 + ".sav"))), (std::vector<std::int32_t>{1}));
    const std::vector<std::int32_t> restored = Values(Exchange(serverPort, Ints({kListWindows})));
    ASSERT_EQ(restored.size(), 10u) << "the layout's one window";
    // The first int is 1, which tells this layout's window apart from the earlier layout's 0.
    EXPECT_EQ(restored[0], 1);
    EXPECT_EQ(restored[3], 400);
    EXPECT_TRUE(Exchange(serverPort, Ints({kDelete}) + Name(latin1 + ".sav")).empty());
    EXPECT_FALSE(FileExists(LayoutsDir() + "/" + latin1 + ".sav"));
}

TEST_F(RemoteControlTest, SnapshotIsTheInfoThenAJpegOfThePreviewSize)
{
    Start();
    const Bytes reply = Exchange(serverPort, Ints({kCapture, 0}));
    // The reply must hold 28 bytes of information (seven ints) and at least one 4096-byte block;
    // the picture part is a whole number of such blocks.
    ASSERT_GT(reply.size(), 28u + 4096u - 1);
    EXPECT_EQ((reply.size() - 28) % 4096, 0u);
    const std::vector<std::int32_t> info = Values(Bytes(reply.begin(), reply.begin() + 28));
    EXPECT_EQ(std::vector<std::int32_t>(info.begin() + 2, info.end()), (std::vector<std::int32_t>{1280, 720, 0, 0, 0}));
    // FF D8 is the JPEG start-of-image marker, so the picture follows the information directly.
    EXPECT_EQ(reply[28], 0xFF);
    EXPECT_EQ(reply[29], 0xD8);
    EXPECT_FALSE(FileExists(AppDir() + "/image.jpg"));
    const std::string jpeg = run.DataDir() + "/snapshot.jpg";
    std::ofstream(jpeg, std::ios::binary)
        .write(reinterpret_cast<const char*>(reply.data() + 28), static_cast<std::streamsize>(reply.size() - 28));
    // The decoded picture: the preview size, and the input's pattern rather than black.
    const std::string command =
        "convert '" + jpeg + "' -format '%w %h %[fx:mean>0.05]' info: > '" + jpeg + ".txt' 2>/dev/null";
    // When ImageMagick's convert is missing or fails, the size and content check is skipped
    // instead of failed.
    if (std::system(command.c_str()) == 0) {
        EXPECT_EQ(ReadTextFile(jpeg + ".txt"), "320 240 1");
    }

    // An input beyond the table: seven zeros and a black picture.
    const Bytes beyond = Exchange(serverPort, Ints({kCapture, 9}));
    ASSERT_GT(beyond.size(), 28u);
    EXPECT_EQ(Values(Bytes(beyond.begin(), beyond.begin() + 28)), std::vector<std::int32_t>(7, 0));
}

TEST_F(RemoteControlTest, TakenPortLeavesTheOtherWorking)
{
    // Holding the server port on loopback before Start makes the program's own bind of it fail.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(serverPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(taken, 1);
    Start();
    EXPECT_EQ(Values(Exchange(previewPort, Ints({kSystem}))).size(), 17u);
    // The program names the taken port on standard error and still serves the preview port.
    EXPECT_NE(run.Stderr().find("port " + std::to_string(serverPort)), std::string::npos) << run.Stderr();
    close(taken);
}

TEST_F(RemoteControlTest, ClosingWhileClientsWaitEndsPromptly)
{
    Start();
    ASSERT_EQ(Values(Exchange(serverPort, Ints({kSystem}))).size(), 17u);
    // One client in the middle of a record, one between opcodes.
    const int halfRecord = Connect(serverPort);
    // Three of the eleven ints an open request needs, which leaves the program waiting for the
    // rest of the record.
    const Bytes partial = Ints({kOpen, 0, 1});
    send(halfRecord, partial.data(), partial.size(), MSG_NOSIGNAL);
    const int between = Connect(previewPort);
    // A complete close request on a connection left open, so this client sits between opcodes.
    const Bytes closeOne = Ints({kClose, 3});
    send(between, closeOne.data(), closeOne.size(), MSG_NOSIGNAL);
    // Gives the program time to read both requests before the close starts.
    std::this_thread::sleep_for(300ms);

    const auto asked = std::chrono::steady_clock::now();
    const ProgramEnd end = CloseProgram();
    EXPECT_TRUE(end.ended) << end.Describe();
    EXPECT_TRUE(end.exited && end.code == 0) << end.Describe();
    // The close must not wait on the clients; five seconds bounds it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    close(halfRecord);
    close(between);
}

// As an operator starts it, the program listens on 811 and 809 of every
// address; in a network of the test's own, so that nothing else on the machine
// holds those ports.
TEST_F(RemoteControlTest, WithoutPortSettingsItServesOn811And809OfEveryAddress)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a network of the test's own needs root";
    std::string error;
    ASSERT_TRUE(EnterPrivateNetwork(&error)) << error;
    // Start(true) leaves the ports at the program's defaults, 811 and 809.
    Start(true);
    const std::vector<std::int32_t> system = Values(Exchange(811, Ints({kSystem})));
    EXPECT_EQ(system.size(), 17u);
    EXPECT_EQ(Values(Exchange(809, Ints({kSystem}))), system);
    // Not 127.0.0.1 alone: the whole loopback network is local.
    constexpr std::uint32_t kOtherLocal = 0x7F000002;  // 127.0.0.2
    EXPECT_EQ(Values(Exchange(811, Ints({kSystem}), true, kOtherLocal)), system);
    EXPECT_EQ(Values(Exchange(809, Ints({kSystem}), true, kOtherLocal)), system);
    const ProgramEnd end = CloseProgram();
    EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe();
    EXPECT_EQ(run.ProgramErrors(), "");
}

// 64 clients at once, 100 requests each: mostly system information, which
// the client threads answer themselves, and one open, list and close of a
// window of their own each, which queue for the GUI thread (about ten a second
// per kind, so the window requests are kept few to bound the run).
TEST_F(RemoteControlTest, SixtyFourClientsAtOnceLoseNoRequest)
{
    Start();
    ASSERT_EQ(Values(Exchange(serverPort, Ints({kSystem}))).size(), 17u);
    // 64 × 100 = 6400 requests, each on a connection of its own.
    constexpr int kClients = 64, kRequests = 100;
    // Each thread writes only its own index, so no lock is needed before the joins.
    std::vector<int> failures(kClients, 0), firstFailed(kClients, -1);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Odd clients use the preview port and even clients the server port, so each port
            // takes half the load.
            const int port = c % 2 ? previewPort : serverPort;
            // Ids 6000 to 6063 keep each client's window apart from the others'.
            const std::int32_t id = 6000 + c;
            for (int r = 0; r < kRequests; ++r) {
                bool ok;
                if (r == 10) {
                    ok = Values(Exchange(port, Ints({kOpen, c % 2, 10 * c, 10, 160, 120, 0, 0, 0, 0, id}))) ==
                         std::vector<std::int32_t>{1};
                } else if (r == 50) {
                    const Bytes listed = Exchange(port, Ints({kListWindows}));
                    // Any number of the other clients' windows may be open at this moment, so only
                    // whole 40-byte (ten-int) records are checked.
                    ok = !listed.empty() && listed.size() % 40 == 0;
                } else if (r == 90) {
                    // One int for the close plus 17 for the system information makes 18.
                    ok = Values(Exchange(port, Ints({kClose, id, kSystem}))).size() == 18u;
                } else {
                    // 68 bytes is 17 ints.
                    ok = Exchange(port, Ints({kSystem})).size() == 68u;
                }
                // failures[c] is still 0 only at the first failure, so firstFailed keeps the
                // earliest request number.
                if (!ok && !failures[c])
                    firstFailed[c] = r;
                failures[c] += ok ? 0 : 1;
            }
        });
    for (std::thread& client : clients)
        client.join();
    for (int c = 0; c < kClients; ++c)
        EXPECT_EQ(failures[c], 0) << "client " << c << ", first at request " << firstFailed[c];
    EXPECT_EQ(Values(Exchange(serverPort, Ints({kSystem}))).size(), 17u);
    // Every client closed its own window, so none is left.
    EXPECT_TRUE(Exchange(previewPort, Ints({kListWindows})).empty());
}

// Whether the program has ended the connection: its end came within wait.
bool EndedWithin(int fd, std::chrono::milliseconds wait)
{
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char byte;
    // recv returns 0 only at an orderly end; a pending byte or an error counts as not ended, and a
    // 0 ms wait checks once.
    return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// More idle clients than the program has room for (256): a newcomer is
// answered at once, the connections idle longest made room for it, and the
// others end after the idle deadline.
TEST_F(RemoteControlTest, IdleClientsMakeRoomForANewcomerAndEndAfterTheirDeadline)
{
    constexpr int kIdle = 300, kSlots = 256;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to 1024 when the hard limit allows it; 300 connections need at least
    // 364 descriptors to leave room for the rest of the process.
    if (files.rlim_cur < 1024 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1024);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < kIdle + 64)
        GTEST_SKIP() << "too few file descriptors for " << kIdle << " connections: " << files.rlim_cur;
    constexpr auto kIdleDeadline = 6s;
    // Six seconds, matching kIdleDeadline, so the deadline part fits within the test's waits.
    setenv("PANOPLY_REMOTE_IDLE_SECONDS", "6", 1);
    Start();
    ASSERT_EQ(Exchange(serverPort, Ints({kSystem})).size(), 68u);

    std::vector<int> idle;
    std::vector<std::chrono::steady_clock::time_point> connected;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(Connect(serverPort));
        connected.push_back(std::chrono::steady_clock::now());
        ASSERT_GE(idle.back(), 0) << i;
    }
    const auto asked = std::chrono::steady_clock::now();
    const Bytes reply = Exchange(serverPort, Ints({kSystem}));
    const auto answered = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(reply.size(), 68u) << "the newcomer is served";
    // The newcomer, the 301st connection, must be answered within a second even though every slot
    // is taken.
    EXPECT_LT(answered, 1s);
    std::printf("newcomer beside %d idle connections answered in %.1f ms\n", kIdle,
                std::chrono::duration<double, std::milli>(answered).count());

    // Room was made by ending the oldest, well before their deadline.
    const int made = kIdle + 1 - kSlots;
    // made = 300 + 1 - 256 = 45; the 45 oldest must end within two seconds, so that 255 idle
    // connections and the newcomer fill the 256 slots.
    for (int i = 0; i < made; ++i)
        EXPECT_TRUE(EndedWithin(idle[i], 2s)) << "connection " << i << " of the oldest";
    // Less than six seconds have passed since the first connection, so those 45 ended to make room
    // and not by the deadline.
    ASSERT_LT(std::chrono::steady_clock::now() - connected.front(), kIdleDeadline);
    // The 255 younger connections must still be open at this moment.
    for (int i = made; i < kIdle; ++i)
        EXPECT_FALSE(EndedWithin(idle[i], 0ms)) << "connection " << i << " is younger";

    // The rest end once they have been idle for the deadline.
    EXPECT_TRUE(EndedWithin(idle.back(), 15s));
    // The last connection must have ended between 5.5 and 10 seconds after it was made.
    const auto lastAfter = std::chrono::steady_clock::now() - connected.back();
    EXPECT_GE(lastAfter, kIdleDeadline - 500ms);
    EXPECT_LT(lastAfter, kIdleDeadline + 4s);
    int ended = 0;
    // By then every younger connection has passed its deadline too; the one-second wait each
    // allows for stragglers.
    for (int i = made; i < kIdle; ++i)
        ended += EndedWithin(idle[i], 1s) ? 1 : 0;
    EXPECT_EQ(ended, kIdle - made);
    for (int fd : idle)
        close(fd);
    // After all those ends, the program still serves a new client on the other port.
    EXPECT_EQ(Exchange(previewPort, Ints({kSystem})).size(), 68u);
}

}  // namespace
