// Shutdown and restart. Every test here points PANOPLY_SHUTDOWN_COMMAND at a
// recorder, and puts a recording systemctl first in PATH as well: nothing
// here may ever power the machine off.
#include "platform/Shutdown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"

using platformtest::ScopedEnv;
using platformtest::TempFolder;
using platformtest::WaitForRuns;
using platformtest::WriteRecorder;

namespace {

using Command = std::vector<std::string>;

class Shutdown : public ::testing::Test {
protected:
    Shutdown()
        : m_command("PANOPLY_SHUTDOWN_COMMAND", RecorderPath()), m_path("PATH", m_temp.File("bin") + ":" + OldPath())
    {
        WriteRecorder(RecorderPath(), Record());
        WriteRecorder(m_temp.File("bin/systemctl"), SystemctlRecord());
    }

    std::string RecorderPath() const { return m_temp.File("record shutdown"); }  // a blank in the name
    std::string Record() const { return m_temp.File("shutdown.record"); }
    std::string SystemctlRecord() const { return m_temp.File("systemctl.record"); }

    static std::string OldPath()
    {
        const char* old = std::getenv("PATH");
        return old ? old : "/usr/bin:/bin";
    }

    TempFolder m_temp;
    ScopedEnv m_command;
    ScopedEnv m_path;
};

}  // namespace

TEST_F(Shutdown, CommandLines)
{
    const struct {
        DWORD flags;
        const char* configured;
        Command expected;
    } cases[] = {
        {EWX_SHUTDOWN, nullptr, {"systemctl", "poweroff"}},
        {EWX_REBOOT, nullptr, {"systemctl", "reboot"}},
        {EWX_SHUTDOWN, "/opt/record", {"/opt/record", "shutdown"}},
        {EWX_REBOOT, "record", {"record", "restart"}},
        {EWX_SHUTDOWN, "/opt/a b; reboot", {"/opt/a b; reboot", "shutdown"}},  // one program, never split
        {EWX_SHUTDOWN, "", {}},  // set but empty: nothing, never systemctl
        {EWX_REBOOT, "", {}},
        {0, nullptr, {}},  // log off is not ours to do
        {EWX_SHUTDOWN | EWX_REBOOT, nullptr, {}},
        {0x4, "/opt/record", {}},
        {0x8, nullptr, {}},
        {EWX_SHUTDOWN | 0x4, nullptr, {}},
        {0xFFFFFFFFu, nullptr, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShutdownCommandLine(c.flags, c.configured), c.expected)
            << "flags " << c.flags << " command " << (c.configured ? c.configured : "(unset)");
    }
}

TEST_F(Shutdown, RunsTheConfiguredCommand)
{
    ASSERT_TRUE(ExitWindowsEx(EWX_SHUTDOWN));
    auto runs = WaitForRuns(Record(), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Command{"shutdown"});

    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT));
    runs = WaitForRuns(Record(), 2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], Command{"restart"});
    EXPECT_FALSE(std::filesystem::exists(SystemctlRecord()));
}

TEST_F(Shutdown, RefusesWithoutRunningAnything)
{
    for (const DWORD flags : {0u, 3u, 4u, 8u, 0x10u, 0xFFFFFFFFu})
        EXPECT_FALSE(ExitWindowsEx(flags)) << flags;
    {
        ScopedEnv empty("PANOPLY_SHUTDOWN_COMMAND", "");
        EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN));
        EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT));
    }
    {
        ScopedEnv missing("PANOPLY_SHUTDOWN_COMMAND", m_temp.File("no-such-recorder"));
        EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN));
    }
    // One good request last: it is the only run, and systemctl never ran.
    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT));
    const auto runs = WaitForRuns(Record(), 2, 500);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Command{"restart"});
    EXPECT_FALSE(std::filesystem::exists(SystemctlRecord()));
}
