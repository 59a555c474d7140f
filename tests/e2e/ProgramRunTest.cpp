// The harness's own rules: the ports each run of the program gets, and what of
// its standard error counts as the program's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "tests/support/LoopbackPort.h"

namespace {

constexpr int kReservations = 300;

std::vector<std::unique_ptr<LoopbackPort>> ReserveMany()
{
    std::vector<std::unique_ptr<LoopbackPort>> ports;
    for (int i = 0; i < kReservations; ++i)
        ports.push_back(std::make_unique<LoopbackPort>());
    return ports;
}

// Two processes reserving at once, each many ports, while the other holds its
// own: no port is handed out twice, within a process or across them.
TEST(LoopbackPortTest, NoPortIsHandedOutTwice)
{
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto ports = ReserveMany();
        for (const auto& port : ports) {
            const int number = port->Port();
            if (write(toParent[1], &number, sizeof number) != sizeof number)
                _exit(1);
        }
        char done;
        // Holds them until the parent has reserved its own.
        _exit(read(toChild[0], &done, 1) == 1 ? 0 : 1);
    }
    const auto ports = ReserveMany();
    std::set<int> seen;
    for (const auto& port : ports) {
        EXPECT_GE(port->Port(), 1024);
        EXPECT_TRUE(seen.insert(port->Port()).second) << "twice in one process: " << port->Port();
    }
    for (int i = 0; i < kReservations; ++i) {
        int number = 0;
        ASSERT_EQ(read(toParent[0], &number, sizeof number), static_cast<ssize_t>(sizeof number));
        EXPECT_GE(number, 1024);
        EXPECT_TRUE(seen.insert(number).second) << "in both processes: " << number;
    }
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST(ProgramRunTest, SanitizerLinesAreNotTheProgramsOwn)
{
    const struct {
        const char* what;
        const char* text;
        const char* programs;
    } cases[] = {
        {"nothing", "", ""},
        {"the program's own", "panoply-manager: remote control on port 811 unavailable (in use)\n",
         "panoply-manager: remote control on port 811 unavailable (in use)\n"},
        {"the leak checker's table",
         "-----------------------------------------------------\n"
         "Suppressions used:\n"
         "  count      bytes template\n"
         "     12       3456 libfontconfig.so\n"
         "      1         64 g_type_register_static\n"
         "-----------------------------------------------------\n"
         "\n",
         ""},
        {"a note",
         "==4711==WARNING: ASan is ignoring requested __asan_handle_no_return\n"
         "a line of the program\n",
         "a line of the program\n"},
        // A fault keeps what tells of it.
        {"a report",
         "==4711==ERROR: LeakSanitizer: detected memory leaks\n"
         "\n"
         "Direct leak of 8 byte(s) in 1 object(s) allocated from:\n",
         "\n"
         "Direct leak of 8 byte(s) in 1 object(s) allocated from:\n"},
        {"a rule of the program's", "----------\nnot a table\n", "----------\nnot a table\n"},
        {"no last line end", "==1==note\nlast", "last"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutSanitizerLines(c.text), c.programs) << c.what;
}

}  // namespace
