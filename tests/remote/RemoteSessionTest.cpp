// The remote-control protocol over a socket pair, against a host that records
// what the session asks of it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "layouts/LayoutNames.h"
#include "remote/ConnectionSlots.h"
#include "remote/RemoteSession.h"
#include "remote/RemoteSockets.h"
#include "tests/support/LoopbackPort.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Records each call the session makes and answers every request with success, so a test can check
// what a request asked of the program by reading the vectors and counters afterwards.
class FakeHost : public RemoteHost {
public:
    std::string dir;
    // When true, the session is expected to serve nothing at all, not even a system information
    // reply.
    bool stopping = false;
    std::vector<std::string> loads;
    std::vector<RemoteWindowRecord> opened;
    std::vector<std::int32_t> closed;
    std::vector<RemoteMoveRecord> moved;
    std::vector<RemoteWindowRecord> windows;
    int closeAlls = 0;
    int deletes = 0;
    std::string snapshotBytes;  // written as the snapshot file
    RemoteSystemInfo system;

    bool Stopping() override { return stopping; }
    std::string LayoutsDir() override { return dir; }
    // The comma operator records the name and then returns true, so every load the session passes
    // on counts as a success and is answered with 1.
    bool LoadLayout(const std::string& name) override { return loads.push_back(name), true; }
    bool CloseAllWindows() override { return ++closeAlls, true; }
    bool OpenWindow(const RemoteWindowRecord& record) override { return opened.push_back(record), true; }
    bool CloseWindow(std::int32_t id) override { return closed.push_back(id), true; }
    // An empty windows vector makes an empty list, and NothingToListSendsNothing expects no bytes
    // at all for that.
    bool ListWindows(std::vector<RemoteWindowRecord>& out) override { return out = windows, true; }
    bool MoveWindow(const RemoteMoveRecord& record) override { return moved.push_back(record), true; }
    // Ignores the input and writes snapshotBytes to image.jpg in the layouts folder before handing
    // the path to send. The capture tests then expect that file to be gone once the exchange has
    // ended.
    bool Snapshot(std::int32_t, const std::function<void(const std::string&)>& send) override
    {
        const std::string path = dir + "/image.jpg";
        std::ofstream(path, std::ios::binary) << snapshotBytes;
        send(path);
        return true;
    }
    // Counted once per name in a delete request, refused names included: six names give six calls
    // in DeletesOnlyFilesInTheLayoutsFolder.
    void LayoutsDeleted() override { ++deletes; }
    RemoteSystemInfo SystemInfo() override { return system; }
    // Only input 0 has real values. Any other input gets a default-constructed info, which the
    // capture test with input 99 still expects to be sent at its full kCaptureInfoSize.
    RemoteCaptureInfo CaptureInfo(std::int32_t input) override
    {
        RemoteCaptureInfo info;
        if (input == 0)
            info = RemoteCaptureInfo{25, 50, 1920, 1080, 30, 640, 480};
        return info;
    }
};

// Lays the values out back to back with PutInt32, the encoding the session itself uses for the
// protocol's integers, so expected replies can be written as lists of numbers.
Bytes Ints(std::initializer_list<std::int32_t> values)
{
    Bytes out;
    for (std::int32_t value : values)
        PutInt32(out, value);
    return out;
}

// Pads the text with NULs to exactly one name field. The resize also cuts any longer text down to
// the field size.
Bytes Name(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    out.resize(kNameFieldSize, 0);
    return out;
}

// The left operand is taken by value, so chaining pieces of a request builds a new buffer and
// leaves the operands as they were.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The client's end of a connection that a thread serves with the given
// deadlines; reads give up after 5 s, so a server that never ends the
// connection fails the test instead of hanging it.
class Peer {
public:
    // m_started is set before the serving thread starts, so Ended measures from construction until
    // Mark is called.
    Peer(RemoteHost& host, const RemoteDeadlines& deadlines)
    {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, m_pair), 0);
        timeval timeout{5, 0};
        setsockopt(m_pair[0], SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        m_started = std::chrono::steady_clock::now();
        // deadlines is captured by copy, but host is captured by reference, so the host must
        // outlive the Peer, as the fixture's member does.
        m_server = std::thread([this, &host, deadlines] {
            ServeConnection(m_pair[1], host, deadlines);
            close(m_pair[1]);
        });
    }
    // Shutting down both directions ends any read the server is blocked in. That lets
    // ServeConnection return, so the join cannot wait for a connection that would otherwise stay
    // open.
    ~Peer()
    {
        shutdown(m_pair[0], SHUT_RDWR);
        m_server.join();
        close(m_pair[0]);
    }
    // False once the server has closed its end. The dripping case relies on this to stop sending.
    bool Send(const Bytes& bytes) { return SendAll(m_pair[0], bytes.data(), bytes.size()) == bytes.size(); }
    // A half close: the session sees the end of its input while this end can still read the
    // replies.
    void EndSending() { shutdown(m_pair[0], SHUT_WR); }
    // The next n bytes (fewer when the connection ends or 5 s pass).
    Bytes Read(std::size_t n)
    {
        Bytes got(n);
        std::size_t at = 0;
        // Stops on end of stream, on error, or when SO_RCVTIMEO expires, so the result can be
        // shorter than n.
        for (ssize_t r; at < n && (r = recv(m_pair[0], got.data() + at, n - at, 0)) > 0;)
            at += static_cast<std::size_t>(r);
        got.resize(at);
        return got;
    }
    // Whether the server ended the connection (rather than 5 s passing), and
    // when, counted from the start or the last Mark.
    bool Ended(std::chrono::steady_clock::duration& after)
    {
        char byte;
        // A byte that arrives, or a timeout after 5 s, both give false; only an orderly close or a
        // reset counts as ended.
        const ssize_t r = recv(m_pair[0], &byte, 1, 0);
        // The elapsed time is filled in whatever the outcome, so a failed expectation still
        // reports it.
        after = std::chrono::steady_clock::now() - m_started;
        // A server that closes with bytes of ours still unread resets the
        // connection instead: ended too (a dripping peer's last byte may
        // arrive just before the deadline closes it).
        return r == 0 || (r < 0 && errno == ECONNRESET);
    }
    // Restarts the clock, so that a deadline which restarts after a served request can be timed on
    // its own.
    void Mark() { m_started = std::chrono::steady_clock::now(); }

private:
    int m_pair[2] = {-1, -1};
    std::chrono::steady_clock::time_point m_started;
    std::thread m_server;
};

// A loopback connection to the port; reads give up after 5 s.
int Connect(int port)
{
    const int fd = ConnectLoopback(port, 5);
    EXPECT_GE(fd, 0) << "nothing listens on port " << port;
    return fd;
}

// The child's exit status, or minus the signal that ended it.
int WaitForChild(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit gives its status, for example 0; death by SIGKILL gives -SIGKILL.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Each test gets a fresh temporary folder as the host's layouts folder, and TearDown removes it
// with everything inside.
class RemoteSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/remote-session-XXXXXX";
        host.dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(host.dir); }

    // Sends the request (in pieces of chunk bytes), closes the sending side and
    // returns everything the session sent until it ended.
    Bytes Exchange(const Bytes& request, std::size_t chunk = 0)
    {
        // Serving, writing and reading run at the same time so that a large request and a large
        // reply cannot both wait on full socket buffers.
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        std::thread server([&] {
            ServeConnection(pair[1], host);
            close(pair[1]);
        });
        std::thread writer([&] {
            // A chunk of 0 sends the whole request at once. With a chunk of 7, a 20-byte request
            // goes out as 7, 7 and 6 bytes, so fields straddle the session's reads.
            const std::size_t step = chunk ? chunk : request.size();
            for (std::size_t at = 0; at < request.size(); at += step)
                SendAll(pair[0], request.data() + at, std::min(step, request.size() - at));
            // Ending the sending side gives the session end of input. It then finishes and closes
            // pair[1], which ends the read loop below.
            shutdown(pair[0], SHUT_WR);
        });
        Bytes reply;
        unsigned char buffer[8192];
        for (ssize_t got; (got = read(pair[0], buffer, sizeof buffer)) > 0;)
            reply.insert(reply.end(), buffer, buffer + got);
        writer.join();
        server.join();
        close(pair[0]);
        return reply;
    }

    // A file that does not exist reads as an empty string.
    std::string FileText(const std::string& name)
    {
        std::ifstream in(host.dir + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The file gets one byte of content, enough for it to exist as a regular file.
    void Touch(const std::string& name) { std::ofstream(host.dir + "/" + name) << "x"; }
    // All names in the folder, in whatever order the directory yields them, including any
    // temporary files left behind.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(host.dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    FakeHost host;
};

// The reply is the count of input states, one value per state (here 0 and 3), the desktop width
// and height, then four values per output. That gives 4 + 2·4 + 8 + 3·16 = 68 bytes.
TEST_F(RemoteSessionTest, SystemInformationIsCountStatesDesktopAndRectangles)
{
    host.system.inputStates = {INPUT_RGB_READY, INPUT_OTHER};
    host.system.desktopWidth = 5760;
    host.system.desktopHeight = 1080;
    host.system.outputs = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {3840, 0, 5760, 1080}};
    const Bytes reply = Exchange(Ints({OP_SYSTEM_INFO}));
    EXPECT_EQ(reply.size(), 68u);
    EXPECT_EQ(reply, Ints({2, 0, 3, 5760, 1080, 0, 0, 1920, 1080, 1920, 0, 3840, 1080, 3840, 0, 5760, 1080}));
}

TEST_F(RemoteSessionTest, IgnoredOpcodesAndShortReadsPassOver)
{
    // With no states and no outputs, the reply shrinks to count 0, width 7 and height 0.
    host.system.desktopWidth = 7;
    // Ignored values, then a system information, sent one byte at a time.
    EXPECT_EQ(Exchange(Ints({0, 7, 13, -1, OP_SYSTEM_INFO}), 1), Ints({0, 7, 0}));
    // Half an opcode: nothing is served.
    EXPECT_TRUE(Exchange(Bytes{4, 0}).empty());
}

// Each close is answered with 1, even for a negative id, and the session then reads the next
// opcode on the same connection.
TEST_F(RemoteSessionTest, CloseWindowKeepsTheConnectionForTheNextOpcode)
{
    const Bytes reply = Exchange(Ints({OP_CLOSE_WINDOW, 4242, OP_CLOSE_WINDOW, -7, OP_SYSTEM_INFO}));
    EXPECT_EQ(reply, Ints({1, 1, 0, 0, 0}));
    EXPECT_EQ(host.closed, (std::vector<std::int32_t>{4242, -7}));
}

TEST_F(RemoteSessionTest, WindowRecordsAreSentAndReceivedFieldByField)
{
    // The list reply carries ten values per record: a 0 is sent after the height, where the host's
    // record has no field.
    host.windows = {{3, -10, 20, 640, 480, 25, 320, 240, 9001}, {0, 0, 0, 1, 1, 0, 0, 0, -5}};
    EXPECT_EQ(Exchange(Ints({OP_LIST_WINDOWS})),
              Ints({3, -10, 20, 640, 480, 0, 25, 320, 240, 9001, 0, 0, 0, 1, 1, 0, 0, 0, 0, -5}));

    // Two windows, the reserved field ignored, then half a record that is dropped.
    const Bytes request = Ints({OP_OPEN_WINDOWS, 1, 2, 3, 4, 5, 99, 6, 7, 8, 0x7fffffff}) +
                          Ints({2, 0, 0, 100, 100, 0, 0, 0, 0, -1}) + Ints({5, 5});
    // Each full ten-value record is answered with 1, and its sixth value (99) is dropped. The
    // trailing eight bytes never make a record, so they get no answer and open nothing.
    EXPECT_EQ(Exchange(request, 7), Ints({1, 1}));
    ASSERT_EQ(host.opened.size(), 2u);
    const RemoteWindowRecord& first = host.opened[0];
    EXPECT_EQ((std::vector<std::int32_t>{first.input, first.x, first.y, first.width, first.height, first.frameRate,
                                         first.prescaleWidth, first.prescaleHeight, first.windowId}),
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0x7fffffff}));
    EXPECT_EQ(host.opened[1].windowId, -1);

    // Move records are five values each and get no answer. A -1 reaches the host unchanged.
    EXPECT_TRUE(Exchange(Ints({OP_MOVE_WINDOWS, 9001, 1, 2, 3, 4, 17, -1, -1, -1, -1})).empty());
    ASSERT_EQ(host.moved.size(), 2u);
    EXPECT_EQ(host.moved[1].windowId, 17);
    EXPECT_EQ(host.moved[1].height, -1);
}

TEST_F(RemoteSessionTest, NothingToListSendsNothing)
{
    EXPECT_TRUE(Exchange(Ints({OP_LIST_WINDOWS})).empty());
    EXPECT_TRUE(Exchange(Ints({OP_LIST_LAYOUTS})).empty());
    // A layouts folder that does not exist lists nothing, the same as an empty one.
    host.dir += "/missing";
    EXPECT_TRUE(Exchange(Ints({OP_LIST_LAYOUTS})).empty());
}

// Only .sav files are listed, hidden ones included. Each entry is the value 3 followed by the name
// without its extension, cut to 99 bytes and ended by a NUL.
TEST_F(RemoteSessionTest, LayoutsAreListedWithoutTheirExtensionCutTo99Bytes)
{
    const std::string longName(120, 'n');
    Touch(longName + ".sav");
    Touch(".hidden.sav");
    Touch("other.txt");
    const Bytes reply = Exchange(Ints({OP_LIST_LAYOUTS}));
    ASSERT_EQ(reply.size(), 2 * kLayoutEntrySize);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < reply.size(); at += kLayoutEntrySize) {
        EXPECT_EQ(GetInt32(&reply[at]), 3);
        EXPECT_EQ(reply[at + 4 + 99], 0);
        names.push_back(NameFromField(&reply[at + 4]));
    }
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", std::string(99, 'n')}));
}

// The names come in byte order, as the restore and delete panels list them,
// whatever order the folder yields its entries in.
TEST_F(RemoteSessionTest, LayoutsAreListedInByteOrderAsThePanelsListThem)
{
    // Created in an order of their own: digits, capitals, lower case and
    // punctuation, so that byte order is neither creation nor any case-blind order.
    std::vector<std::string> created;
    // 7 shares no factor with 10 and 13 none with 40, so the stems cycle through all ten and the
    // numbers are all distinct, giving 40 distinct names. For example, i = 1 gives "~13".
    for (int i = 0; i < 40; ++i) {
        const char* stems[] = {"b", "A", "_x", "9", "a", "Z", "10", "~", "B", "-"};
        created.push_back(std::string(stems[(i * 7) % 10]) + std::to_string((i * 13) % 40));
    }
    for (const std::string& name : created)
        Touch(name + ".sav");
    std::vector<std::string> folderOrder;
    for (const fs::directory_entry& entry : fs::directory_iterator(host.dir))
        folderOrder.push_back(entry.path().stem().string());
    std::vector<std::string> sorted = created;
    std::sort(sorted.begin(), sorted.end());
    // A folder that already yields sorted entries could not show the session sorting them, so the
    // test is skipped.
    if (folderOrder == sorted)
        GTEST_SKIP() << "this folder yields its entries sorted: nothing to show";

    const Bytes reply = Exchange(Ints({OP_LIST_LAYOUTS}));
    ASSERT_EQ(reply.size(), created.size() * kLayoutEntrySize);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < reply.size(); at += kLayoutEntrySize)
        names.push_back(NameFromField(&reply[at + 4]));
    // std::sort on strings compares char by char, which is the byte order the reply is expected to
    // follow.
    EXPECT_EQ(names, sorted);
}

// Everything up to the last '/', '\\' or ':' is dropped, and "." and ".." leave an empty name.
TEST_F(RemoteSessionTest, ReceivedNamesKeepOnlyTheirFileNamePart)
{
    struct Case {
        std::string received, fileName;
    } cases[] = {{"plain.sav", "plain.sav"},
                 {"../../x", "x"},
                 {"C:x", "x"},
                 {"a\\b", "b"},
                 {"/etc/passwd", "passwd"},
                 {"..", ""},
                 {"dir/.", ""},
                 {"", ""},
                 {"a/", ""},
                 {"C:\\w\\y.sav", "y.sav"}};
    for (const Case& c : cases)
        EXPECT_EQ(ReceivedFileName(c.received), c.fileName) << c.received;

    // A field without any NUL holds its first 99 bytes.
    Bytes full(kNameFieldSize, 'z');
    // Without any NUL the name holds only the first 99 bytes, so the field always has room for a
    // terminator.
    EXPECT_EQ(NameFromField(full.data()), std::string(99, 'z'));
    Bytes withNul = Name("ab");
    // Bytes after the first NUL do not count.
    withNul[5] = 'q';
    EXPECT_EQ(NameFromField(withNul.data()), "ab");
}

TEST_F(RemoteSessionTest, LoadsAnswerOneEachAndPassOnlyTheFileName)
{
    const Bytes reply =
        Exchange(Ints({OP_LOAD_LAYOUTS}) + Name("../../a.sav") + Name("b.sav") + Name("..") + Bytes{'c'});
    // Each whole name is answered with 1, even ".." passed on as an empty name. The lone trailing
    // 'c' is never a full field, so it gets no answer.
    EXPECT_EQ(reply, Ints({1, 1, 1}));
    EXPECT_EQ(host.loads, (std::vector<std::string>{"a.sav", "b.sav", ""}));
}

TEST_F(RemoteSessionTest, DeletesOnlyFilesInTheLayoutsFolder)
{
    // A sibling of the layouts folder, reached by "../" plus its name. Because the name is cut to
    // its file-name part, the delete looks for it inside the folder and does not touch the
    // sibling.
    const fs::path outside = fs::path(host.dir).parent_path() / (fs::path(host.dir).filename().string() + "-x");
    std::ofstream(outside) << "keep";
    Touch("x");
    Touch("y.sav");
    fs::create_directory(host.dir + "/sub.sav");
    const std::string outsideName = "../" + outside.filename().string();
    EXPECT_TRUE(Exchange(Ints({OP_DELETE_LAYOUTS}) + Name("../../x") + Name(outsideName) + Name("y.sav") +
                         Name("sub.sav") + Name("..") + Name(""))
                    .empty());
    EXPECT_FALSE(fs::exists(host.dir + "/x"));
    EXPECT_FALSE(fs::exists(host.dir + "/y.sav"));
    EXPECT_TRUE(fs::exists(outside));
    // A directory that has a layout's name is left standing, and ".." and "" do not remove the
    // folder itself.
    EXPECT_TRUE(fs::is_directory(host.dir + "/sub.sav"));
    EXPECT_TRUE(fs::exists(host.dir));
    EXPECT_EQ(host.deletes, 6);
    fs::remove(outside);
}

// Each refused name is answered 0 and the client may send another. Here "taken" exists and ".." is
// cut to nothing. The first 1 answer is followed by the values, written eight characters wide,
// nine to a line, with no newline after the last.
TEST_F(RemoteSessionTest, UploadWritesNineValuesALineAndRefusesExistingNames)
{
    Touch("taken.sav");
    Bytes request = Ints({OP_UPLOAD_LAYOUT}) + Name("taken") + Name("..") + Name("../../fresh");
    for (std::int32_t value = 1; value <= 10; ++value)
        request = request + Ints({value});
    EXPECT_EQ(Exchange(request), Ints({0, 0, 1}));
    EXPECT_EQ(FileText("fresh.sav"),
              "       1       2       3       4       5       6       7       8       9\n"
              "      10");

    // Values of eight characters or more touch the one before.
    EXPECT_EQ(Exchange(Ints({OP_UPLOAD_LAYOUT}) + Name("wide") + Ints({12345678, -1234567, 5})), Ints({1}));
    // A value as wide as the field or wider gets no leading space, so it runs into the value
    // before it.
    EXPECT_EQ(FileText("wide.sav"), "12345678-1234567       5");

    // No value makes no file; the name stays free.
    EXPECT_EQ(Exchange(Ints({OP_UPLOAD_LAYOUT}) + Name("empty")), Ints({1}));
    EXPECT_FALSE(fs::exists(host.dir + "/empty.sav"));
}

// The name is refused to a second upload while the first is still in progress, before any file
// under that name exists.
TEST_F(RemoteSessionTest, SecondUploadOfTheSameNewNameIsToldItExists)
{
    // The first upload has its answer 1 but has not sent a value yet.
    int first[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, first), 0);
    std::thread server([&] {
        ServeConnection(first[1], host);
        close(first[1]);
    });
    const Bytes request = Ints({OP_UPLOAD_LAYOUT}) + Name("same");
    SendAll(first[0], request.data(), request.size());
    unsigned char answer[4];
    ASSERT_EQ(ReceiveAll(first[0], answer, sizeof answer), 4u);
    EXPECT_EQ(GetInt32(answer), 1);
    EXPECT_FALSE(fs::exists(host.dir + "/same.sav"));

    EXPECT_EQ(Exchange(Ints({OP_UPLOAD_LAYOUT}) + Name("same")), Ints({0}));

    // With values on their way the layout is not listed yet, and still taken.
    const Bytes value = Ints({42});
    SendAll(first[0], value.data(), value.size());
    std::this_thread::sleep_for(50ms);
    // Values already written are not listed until the upload ends.
    EXPECT_TRUE(ListLayoutNamesInFolder(host.dir).empty());
    EXPECT_EQ(Exchange(Ints({OP_UPLOAD_LAYOUT}) + Name("same")), Ints({0}));
    shutdown(first[0], SHUT_WR);
    server.join();
    close(first[0]);
    // Once the sending side ends, the upload's single value becomes the finished file.
    EXPECT_EQ(FileText("same.sav"), "      42");
}

// The request deadline bounds how long a partly received request may take. Each case expects any
// whole answers first, then the end of the connection 250 ms to 3 s after the start.
TEST_F(RemoteSessionTest, APartOfARequestIsEndedAfterTheRequestDeadline)
{
    RemoteDeadlines deadlines;
    deadlines.idle = 30s;
    deadlines.request = 300ms;
    struct Case {
        const char* what;
        Bytes sent;
        Bytes answer;
        bool drip;  // one byte every 50 ms, never the whole field within the deadline
    } cases[] = {
        {"half an opcode", Bytes{4, 0}, {}, false},
        {"an opcode without its window id", Ints({OP_CLOSE_WINDOW}), {}, false},
        {"half a window id", Ints({OP_CLOSE_WINDOW}) + Bytes{1, 2}, {}, false},
        {"half of a load's name", Ints({OP_LOAD_LAYOUTS}) + Bytes(50, 'a'), {}, false},
        {"half of the next name", Ints({OP_LOAD_LAYOUTS}) + Name("a.sav") + Bytes(3, 'b'), Ints({1}), false},
        {"half an upload value", Ints({OP_UPLOAD_LAYOUT}) + Name("slow") + Bytes{1}, Ints({1}), false},
        {"a name a byte at a time", Ints({OP_LOAD_LAYOUTS}) + Name("dripped.sav"), {}, true},
    };
    for (const Case& c : cases) {
        Peer peer(host, deadlines);
        // At 50 ms a byte, the 104-byte load would need over 5 s, far past the 300 ms deadline.
        if (c.drip) {
            // Until the server has ended the connection, and the send fails.
            for (std::size_t at = 0; at < c.sent.size() && peer.Send(Bytes{c.sent[at]}); ++at)
                std::this_thread::sleep_for(50ms);
        } else {
            peer.Send(c.sent);
        }
        EXPECT_EQ(peer.Read(c.answer.size()), c.answer) << c.what;
        std::chrono::steady_clock::duration after;
        EXPECT_TRUE(peer.Ended(after)) << c.what << ": never ended";
        EXPECT_GE(after, 250ms) << c.what;
        EXPECT_LT(after, 3s) << c.what;
    }
    // Only the complete name of the "half of the next name" case was loaded. The dripped name
    // never arrived whole.
    EXPECT_EQ(host.loads, (std::vector<std::string>{"a.sav"}));
    EXPECT_TRUE(Entries().empty()) << "an upload whose one value never came makes no file";
}

// A connection with no request pending is ended after the idle deadline, and that deadline
// restarts after each served request.
TEST_F(RemoteSessionTest, AnIdleConnectionIsEndedAfterTheIdleDeadline)
{
    RemoteDeadlines deadlines;
    deadlines.idle = 300ms;
    deadlines.request = 30s;
    {
        Peer silent(host, deadlines);
        std::chrono::steady_clock::duration after;
        EXPECT_TRUE(silent.Ended(after)) << "a peer that never sends";
        EXPECT_GE(after, 250ms);
        EXPECT_LT(after, 3s);
    }
    // After a served request the idle deadline runs again.
    Peer served(host, deadlines);
    served.Send(Ints({OP_CLOSE_WINDOW, 5}));
    EXPECT_EQ(served.Read(4), Ints({1}));
    // Timing restarts once the reply has been read, so the measured time is the idle deadline
    // after the request.
    served.Mark();
    std::chrono::steady_clock::duration after;
    EXPECT_TRUE(served.Ended(after));
    EXPECT_GE(after, 250ms);
    EXPECT_LT(after, 3s);
}

// Each 400 ms pause is longer than the 150 ms request deadline but within the 3 s idle one, so
// none of them ends the connection.
TEST_F(RemoteSessionTest, PausesBetweenRequestsWithinTheIdleDeadlineKeepTheConnection)
{
    // Pauses longer than the request deadline, between requests and between
    // the records of a repeated one.
    RemoteDeadlines deadlines;
    deadlines.idle = 3s;
    deadlines.request = 150ms;
    Peer peer(host, deadlines);
    for (std::int32_t id : {1, 2, 3}) {
        peer.Send(Ints({OP_CLOSE_WINDOW, id}));
        EXPECT_EQ(peer.Read(4), Ints({1})) << id;
        std::this_thread::sleep_for(400ms);
    }
    peer.Send(Ints({OP_LOAD_LAYOUTS}) + Name("a.sav"));
    EXPECT_EQ(peer.Read(4), Ints({1}));
    std::this_thread::sleep_for(400ms);
    peer.Send(Name("b.sav"));
    EXPECT_EQ(peer.Read(4), Ints({1}));
    EXPECT_EQ(host.closed, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(host.loads, (std::vector<std::string>{"a.sav", "b.sav"}));
}

// With room for 16 and 21 connections made, the 5 that have waited idle longest are expected to be
// ended, while the newcomer is still served in full.
TEST_F(RemoteSessionTest, AcceptedConnectionsBeyondTheRoomEndTheOnesIdleLongest)
{
    constexpr int kRoom = 16, kIdle = 20;
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    const int listener = OpenListenSocket(0, "127.0.0.1");
    ASSERT_GE(listener, 0);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length);
    const int port = ntohs(bound.sin_port);
    host.system.desktopWidth = 7;
    ConnectionSlots slots(kRoom);
    std::atomic<int> stop{0};
    // The eventfd wakes AcceptConnections when stop is set, so the acceptor thread can be joined.
    const int wake = eventfd(0, EFD_CLOEXEC);
    std::mutex threadsLock;
    std::vector<std::thread> threads;
    std::thread acceptor([&] {
        AcceptConnections(listener, stop, wake, slots, [&](int socket, std::shared_ptr<ConnectionActivity> activity) {
            std::lock_guard<std::mutex> guard(threadsLock);
            // The socket and activity are copied into each serving thread. Each thread releases
            // its slot before closing the socket.
            threads.emplace_back([&, socket, activity] {
                ServeConnection(socket, host, RemoteDeadlines(), activity.get());
                slots.Release(socket);
                close(socket);
            });
            return true;
        });
    });

    std::vector<int> idle;
    for (int i = 0; i < kIdle; ++i)
        idle.push_back(Connect(port));
    const int newcomer = Connect(port);
    const Bytes request = Ints({OP_SYSTEM_INFO});
    SendAll(newcomer, request.data(), request.size());
    unsigned char reply[12];
    EXPECT_EQ(ReceiveAll(newcomer, reply, sizeof reply), sizeof reply);
    EXPECT_EQ(Bytes(reply, reply + sizeof reply), Ints({0, 7, 0}));
    close(newcomer);
    for (int i = 0; i < kIdle; ++i) {
        pollfd waiting{idle[i], POLLIN, 0};
        // End of stream makes the socket readable. The first five get up to 2 s to be ended, and
        // the rest must have nothing to read at once.
        const bool ended = poll(&waiting, 1, i < kIdle + 1 - kRoom ? 2000 : 0) == 1;
        EXPECT_EQ(ended, i < kIdle + 1 - kRoom) << "connection " << i;
    }

    stop = 1;
    const std::uint64_t one = 1;
    EXPECT_EQ(write(wake, &one, sizeof one), 8);
    acceptor.join();
    // Ending the connections still open lets their serving threads return, and each thread's
    // Release brings the count back to 0.
    slots.ShutDownAll();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(slots.Count(), 0u);
    for (int fd : idle)
        close(fd);
    close(wake);
    CloseListenSocket(listener);
}

// A 100-byte file-size limit in a child process makes the upload's writes fail. SIGXFSZ is ignored
// so that the write reports the error instead of the signal killing the child.
TEST_F(RemoteSessionTest, AnUploadThatCannotBeWrittenLeavesNoFile)
{
    // A file-size limit stands in for a full disk: writes past it fail (EFBIG).
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        close(pair[0]);
        ServeConnection(pair[1], host);
        _exit(0);
    }
    close(pair[1]);
    Bytes request = Ints({OP_UPLOAD_LAYOUT}) + Name("full");
    for (std::int32_t value = 0; value < 100; ++value)
        PutInt32(request, value);
    SendAll(pair[0], request.data(), request.size());
    shutdown(pair[0], SHUT_WR);
    unsigned char answer[8];
    EXPECT_EQ(ReceiveAll(pair[0], answer, 4), 4u);
    // The answer is sent before any value is written, so the client sees 1 even though the upload
    // later fails.
    EXPECT_EQ(GetInt32(answer), 1) << "the answer comes before the values";
    EXPECT_EQ(WaitForChild(child), 0);
    close(pair[0]);
    EXPECT_TRUE(ListLayoutNamesInFolder(host.dir).empty());
    EXPECT_TRUE(Entries().empty()) << "neither a partial layout nor its temporary stays";
}

TEST_F(RemoteSessionTest, AProgramKilledDuringAnUploadLeavesNothingListed)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pair[0]);
        ServeConnection(pair[1], host);
        _exit(0);
    }
    close(pair[1]);
    Bytes request = Ints({OP_UPLOAD_LAYOUT}) + Name("half");
    // 10000 values at eight or more characters each come to at least 80000 bytes, above the 64 KiB
    // waited for below.
    constexpr std::int32_t kValues = 10000;  // more than one write's worth
    for (std::int32_t value = 0; value < kValues; ++value)
        PutInt32(request, value);
    SendAll(pair[0], request.data(), request.size());
    unsigned char answer[4];
    ASSERT_EQ(ReceiveAll(pair[0], answer, 4), 4u);
    // Killed once the values it has are on the disk.
    std::uintmax_t largest = 0;
    // Waits for some file in the folder to reach 64 KiB, which shows the upload has written to
    // disk before the kill.
    for (int i = 0; i < 500 && largest < 64 * 1024; ++i) {
        std::this_thread::sleep_for(10ms);
        for (const fs::directory_entry& entry : fs::directory_iterator(host.dir))
            largest = std::max(largest, entry.file_size());
    }
    EXPECT_GE(largest, 64u * 1024);
    kill(child, SIGKILL);
    EXPECT_EQ(WaitForChild(child), -SIGKILL);
    close(pair[0]);
    // Whatever the killed upload left on disk, no layout is listed.
    EXPECT_TRUE(ListLayoutNamesInFolder(host.dir).empty());
}

// A layout saved under the same name while the upload runs is kept, and the upload's own temporary
// file is removed.
TEST_F(RemoteSessionTest, ALayoutSavedUnderTheNameDuringAnUploadIsKept)
{
    Peer peer(host, RemoteDeadlines());
    peer.Send(Ints({OP_UPLOAD_LAYOUT}) + Name("same"));
    EXPECT_EQ(peer.Read(4), Ints({1}));
    peer.Send(Ints({1, 2, 3}));
    std::this_thread::sleep_for(50ms);
    std::ofstream(host.dir + "/same.sav") << "the operator's";
    peer.Send(Ints({4}));
    peer.EndSending();
    std::chrono::steady_clock::duration after;
    EXPECT_TRUE(peer.Ended(after));
    EXPECT_EQ(FileText("same.sav"), "the operator's");
    EXPECT_EQ(Entries(), std::vector<std::string>{"same.sav"}) << "the upload's temporary is removed";
}

TEST_F(RemoteSessionTest, UploadStopsWritingAtItsLimit)
{
    Bytes request = Ints({OP_UPLOAD_LAYOUT}) + Name("big");
    // Each value of 1 takes eight characters plus the newlines, so the text would run past the
    // limit by at least 400 bytes.
    const std::size_t values = kMaxUploadBytes / 8 + 50;
    for (std::size_t i = 0; i < values; ++i)
        PutInt32(request, 1);
    EXPECT_EQ(Exchange(request), Ints({1}));
    const auto size = fs::file_size(host.dir + "/big.sav");
    EXPECT_GE(size, kMaxUploadBytes);
    EXPECT_LT(size, kMaxUploadBytes + 16);
}

TEST_F(RemoteSessionTest, CaptureSendsItsInfoThenTheFileIn4096ByteBlocks)
{
    struct Case {
        std::size_t fileSize, sent;
    } cases[] = {{0, 0}, {10, 4096}, {4096, 4096}, {4097, 8192}};
    for (const Case& c : cases) {
        host.snapshotBytes.assign(c.fileSize, '\xAB');
        const Bytes reply = Exchange(Ints({OP_CAPTURE, 0}));
        ASSERT_EQ(reply.size(), kCaptureInfoSize + c.sent) << c.fileSize;
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + kCaptureInfoSize), Ints({25, 50, 1920, 1080, 30, 640, 480}));
        for (std::size_t i = 0; i < c.sent; ++i)
            ASSERT_EQ(reply[kCaptureInfoSize + i], i < c.fileSize ? 0xAB : 0) << c.fileSize << " at " << i;
        EXPECT_FALSE(fs::exists(host.dir + "/image.jpg"));
    }
    host.snapshotBytes = "j";
    // An input without capture info still gets the info block and the file, and a second capture
    // works the same way.
    EXPECT_EQ(Exchange(Ints({OP_CAPTURE, 99})).size(), kCaptureInfoSize + 4096);
    EXPECT_EQ(Exchange(Ints({OP_CAPTURE, 99})).size(), kCaptureInfoSize + 4096);
}

TEST_F(RemoteSessionTest, NothingIsServedOnceTheProgramCloses)
{
    // With the program stopping, a capture is not served, a system information request is not
    // answered, and no layout is loaded.
    host.stopping = true;
    EXPECT_TRUE(Exchange(Ints({OP_CAPTURE, 0})).empty());
    EXPECT_TRUE(Exchange(Ints({OP_SYSTEM_INFO})).empty());
    EXPECT_TRUE(host.loads.empty());
}

}  // namespace
