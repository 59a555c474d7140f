// Whole reads and writes: pieces, signals in the middle, failures.
#include "platform/FileDescriptor.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

void NoOpHandler(int) {}

// SIGUSR1 interrupts blocked calls (no SA_RESTART) while the object lives.
class InterruptingSignal {
public:
    InterruptingSignal()
    {
        struct sigaction sa = {};
        sa.sa_handler = NoOpHandler;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGUSR1, &sa, &m_old);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_old, nullptr); }

    // A few signals to a thread that is blocked in a read or write.
    static void Interrupt(std::thread& thread)
    {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            pthread_kill(thread.native_handle(), SIGUSR1);
        }
    }

private:
    struct sigaction m_old = {};
};

// A write to a pipe without reader fails with EPIPE instead of ending the test.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe()
    {
        struct sigaction sa = {};
        sa.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &sa, &m_old);
    }
    ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &m_old, nullptr); }

private:
    struct sigaction m_old = {};
};

// More than a pipe holds, in bytes whose order shows.
std::string LongText()
{
    std::string text(1 << 20, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7 % 251);
    return text;
}

}  // namespace

TEST(FileDescriptor, WholeTextThroughAPipeDespiteSignals)
{
    const InterruptingSignal signal;
    const IgnoredBrokenPipe brokenPipe;
    const std::string text = LongText();
    for (const bool interruptReader : {true, false}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::string received = "kept:";
        bool readOk = false;
        bool writeOk = false;
        // Each side closes its end when done, so a side that gives up early
        // ends the other one's transfer instead of leaving it blocked.
        const auto read = [&] {
            readOk = ReadAll(fds[0], received);
            close(fds[0]);
        };
        const auto write = [&] {
            writeOk = WriteAll(fds[1], text);
            close(fds[1]);
        };
        if (interruptReader) {
            std::thread reader(read);  // waits on an empty pipe while the signals come
            InterruptingSignal::Interrupt(reader);
            write();
            reader.join();
        } else {
            std::thread writer(write);  // waits on a full pipe while the signals come
            InterruptingSignal::Interrupt(writer);
            read();
            writer.join();
        }
        EXPECT_TRUE(writeOk) << interruptReader;
        EXPECT_TRUE(readOk) << interruptReader;
        EXPECT_TRUE(received == "kept:" + text) << interruptReader << ": " << received.size() << " bytes";
    }
}

TEST(FileDescriptor, Failures)
{
    std::string text;
    EXPECT_FALSE(ReadAll(-1, text));
    EXPECT_FALSE(WriteAll(-1, "x"));
    EXPECT_TRUE(WriteAll(-1, std::string()));  // nothing to write

    // A pipe nobody reads any more.
    const IgnoredBrokenPipe brokenPipe;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    EXPECT_FALSE(WriteAll(fds[1], "lost"));
    close(fds[1]);
}
