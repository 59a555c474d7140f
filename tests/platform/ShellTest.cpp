// Starting programs without a shell, and the shell's "open" through xdg-open.
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"

using platformtest::ReadFile;
using platformtest::ScopedEnv;
using platformtest::TempFolder;
using platformtest::WaitForRuns;
using platformtest::WriteFile;
using platformtest::WriteRecorder;

namespace {

// Puts the folder ahead of the current PATH. If PATH is unset, /usr/bin:/bin follows instead, so
// system tools stay reachable.
std::string PathWith(const std::string& folder)
{
    const char* old = std::getenv("PATH");
    return folder + ":" + (old ? old : "/usr/bin:/bin");
}

// The children of this process that have ended and were not reaped.
int ZombieChildren()
{
    int zombies = 0;
    DIR* proc = opendir("/proc");
    // Returns -1 if /proc cannot be opened. The caller's loop treats that as nonzero, waits out
    // its deadline and fails.
    if (!proc)
        return -1;
    while (const dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // Entries that are not processes have no readable stat file and are skipped.
        if (!stat || !std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...: comm may hold blanks, so read after the last ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size())
            continue;
        // After ')' come a blank, the one-letter state, a blank, then the parent pid. In "12 (a b)
        // Z 34 ..." the state at close+2 is 'Z', and strtol reads 34 from close+4.
        char state = line[close + 2];
        const long ppid = std::strtol(line.c_str() + close + 4, nullptr, 10);
        if (ppid == getpid() && state == 'Z')
            ++zombies;
    }
    closedir(proc);
    return zombies;
}

// A fake xdg-open first in PATH that records its arguments.
class ShellOpen : public ::testing::Test {
protected:
    // The recorder sits in a folder placed first in PATH, so ShellExecuteOpen finds it before any
    // system xdg-open.
    ShellOpen() : m_path("PATH", PathWith(m_temp.File("bin"))) { WriteRecorder(m_temp.File("bin/xdg-open"), Record()); }

    std::string Record() const { return m_temp.File("xdg-open.record"); }

    TempFolder m_temp;
    ScopedEnv m_path;
};

}  // namespace

// Only a target that starts with '-' changes, gaining "./" so xdg-open cannot take it as an
// option. A dash elsewhere, and the empty target, pass unchanged.
TEST(Shell, OpenArgument)
{
    const struct {
        const char* target;
        const char* argument;
    } cases[] = {
        {"/var/data/Layouts/Hall.sav", "/var/data/Layouts/Hall.sav"},
        {"Layouts/Hall.sav", "Layouts/Hall.sav"},
        {"https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2"},
        {"-rf", "./-rf"},
        {"--help", "./--help"},
        {"-", "./-"},
        {"a -b", "a -b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellOpenArgument(c.target), c.argument) << c.target;
}

TEST_F(ShellOpen, TargetArrivesAsOneArgumentUnchanged)
{
    const std::string marker = m_temp.File("shell-ran");
    // Blanks, quotes, command substitutions, a glob and an option-like text. Any shell reading
    // them would create the marker file or split the target.
    const std::vector<std::string> targets = {
        m_temp.File("Layouts/Hall with blanks.sav"),
        "Layouts/it's \"quoted\".sav",
        "$(touch " + marker + ")",
        "`touch " + marker + "`; touch " + marker + " && echo | cat",
        "*",
        "--version",
    };
    for (const std::string& target : targets)
        EXPECT_TRUE(ShellExecuteOpen(target)) << target;

    const auto runs = WaitForRuns(Record(), targets.size());
    ASSERT_EQ(runs.size(), targets.size());
    std::vector<std::string> received;
    for (const auto& run : runs) {
        // Each run must receive exactly one argument.
        ASSERT_EQ(run.size(), 1u);
        received.push_back(run[0]);
    }
    std::vector<std::string> expected;
    // Expected texts go through ShellOpenArgument, so "--version" arrives as "./--version".
    for (const std::string& target : targets)
        expected.push_back(ShellOpenArgument(target));
    // The runs may finish in any order.
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(std::filesystem::exists(marker));  // no shell read the targets
}

TEST_F(ShellOpen, NothingToOpenOrNoXdgOpen)
{
    // Both refusals, the empty target and no xdg-open found in PATH, show up as false at call
    // time.
    EXPECT_FALSE(ShellExecuteOpen(""));
    {
        ScopedEnv path("PATH", m_temp.File("empty-bin"));
        EXPECT_FALSE(ShellExecuteOpen("/tmp/x.sav"));
    }
    // A later good call is the only run recorded.
    ASSERT_TRUE(ShellExecuteOpen("/tmp/y.sav"));
    // Waits for two runs, so a stray run from a refused call would be counted.
    const auto runs = WaitForRuns(Record(), 2, 500);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{"/tmp/y.sav"});
}

TEST_F(ShellOpen, StartedProgramsAreReaped)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ShellExecuteOpen("/tmp/layout" + std::to_string(i) + ".sav"));
    ASSERT_EQ(WaitForRuns(Record(), 3).size(), 3u);
    // Reaping can lag behind a child's end, so this polls for up to 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int zombies = ZombieChildren();
    while (zombies != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = ZombieChildren();
    }
    EXPECT_EQ(zombies, 0);
}

TEST(Shell, StartProgramRefusals)
{
    TempFolder temp;
    const std::string plain = WriteFile(temp.File("not-executable"), "#!/bin/sh\nexit 0\n");
    chmod(plain.c_str(), 0644);
    // Each refusal is reported at call time: an empty list, an empty program name, a missing path,
    // a name found nowhere in PATH, a file without execute bits, or a folder.
    EXPECT_FALSE(StartProgram({}));
    EXPECT_FALSE(StartProgram({""}));
    EXPECT_FALSE(StartProgram({"", "x"}));
    EXPECT_FALSE(StartProgram({temp.File("missing")}));
    EXPECT_FALSE(StartProgram({"panoply-no-such-program-anywhere"}));
    EXPECT_FALSE(StartProgram({plain}));
    EXPECT_FALSE(StartProgram({temp.Path()}));  // a folder
}

TEST(Shell, StartedProgramGetsNoDescriptorOfOurs)
{
    TempFolder temp;
    const std::string record = temp.File("fds");
    // The script lists its open descriptors, tells whether standard input yields a line, then
    // writes a "--" line, all into the record file.
    const std::string script = WriteFile(temp.File("list-fds"),
                                         "#!/bin/sh\n"
                                         "{ for f in /proc/$$/fd/*; do printf '%s\\n' \"${f##*/}\"; done\n"
                                         "  if read line; then echo input; else echo no-input; fi\n"
                                         "  printf -- '--\\n'; } > '" +
                                             record + "'\n");
    chmod(script.c_str(), 0755);

    // A descriptor without close-on-exec, as a careless listener or log might leave.
    const int leaked = open(temp.File("leak").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(leaked, 0);
    // dup2 does not carry close-on-exec to descriptor 57, so only StartProgram can keep it out of
    // the child.
    ASSERT_GE(dup2(leaked, 57), 0);
    ASSERT_TRUE(StartProgram({script}));
    const auto runs = WaitForRuns(record, 1);
    // Closed only after the run was recorded, so 57 was open for the whole start.
    close(57);
    close(leaked);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<std::string>& lines = runs[0];
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "no-input");  // standard input is /dev/null
    // Descriptor 57 must not appear among the child's descriptors.
    for (const std::string& fd : lines)
        EXPECT_NE(fd, "57");
}
