// Settings on INI files: the files, look-up order, value texts, writes.
#include "platform/SettingsFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/SettingsStore.h"

using platformtest::ReadFile;
using platformtest::ScopedEnv;
using platformtest::TempFolder;
using platformtest::WriteFile;

namespace {

// Key path shared by many cases. The trailing backslash is part of the text passed in, and the
// header cases show that leading, trailing and doubled backslashes do not change which key a
// section belongs to.
const char* const kSettings = "SOFTWARE\\Kestrova\\Panoply-Manager\\";

// A user and a machine folder of their own for each test.
class SettingsFiles : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so m_temp exists before these initializers
    // call m_temp.File. XDG_CONFIG_DIRS lists two folders, and the machine file is expected under
    // the first one, "machine", not under "other".
    SettingsFiles()
        : m_configHome("XDG_CONFIG_HOME", m_temp.File("user")),
          m_configDirs("XDG_CONFIG_DIRS", m_temp.File("machine") + ":" + m_temp.File("other")),
          m_home("HOME", m_temp.File("home"))
    {
    }

    // Where the user file is expected to be: the vendor folder and registry.ini under
    // XDG_CONFIG_HOME.
    std::string UserFile() const { return m_temp.File("user/Kestrova/registry.ini"); }
    // Where the machine file is expected to be: the same relative path under the first folder of
    // XDG_CONFIG_DIRS.
    std::string MachineFile() const { return m_temp.File("machine/Kestrova/registry.ini"); }

    // Declared before the ScopedEnv members because their initializers take paths from it.
    TempFolder m_temp;
    ScopedEnv m_configHome;
    ScopedEnv m_configDirs;
    ScopedEnv m_home;
};

}  // namespace

TEST_F(SettingsFiles, FilesOfTheUserAndTheMachine)
{
    std::string path;
    // While XDG_CONFIG_HOME is set, the user file lies directly under it.
    ASSERT_TRUE(UserSettingsFile(path));
    EXPECT_EQ(path, UserFile());
    EXPECT_EQ(MachineSettingsFile(), MachineFile());
    {
        // The nested scope keeps these overrides from reaching the rest of the test. Once
        // XDG_CONFIG_HOME is unset, the user file falls back to HOME/.config.
        ScopedEnv configHome("XDG_CONFIG_HOME", nullptr);
        ASSERT_TRUE(UserSettingsFile(path));
        EXPECT_EQ(path, m_temp.File("home/.config/Kestrova/registry.ini"));
        ScopedEnv configDirs("XDG_CONFIG_DIRS", nullptr);
        // Once XDG_CONFIG_DIRS is unset, the machine file falls back to /etc/xdg.
        // MachineSettingsFile returns a plain string, so it has no failure result to check.
        EXPECT_EQ(MachineSettingsFile(), "/etc/xdg/Kestrova/registry.ini");
        ScopedEnv home("HOME", nullptr);
        // With neither XDG_CONFIG_HOME nor HOME, no user file can be named, so UserSettingsFile
        // returns false.
        EXPECT_FALSE(UserSettingsFile(path));
    }
}

TEST_F(SettingsFiles, LookUpOrderAndValueTexts)
{
    // One row per look-up. A null file text means the file is absent, which differs from "", an
    // empty file. Both must read as not found.
    const struct {
        const char* name;
        const char* user;     // null: no file
        const char* machine;  // null: no file
        const char* key;
        const char* value;
        bool found;
        // Checked only when found is true.
        std::uint32_t expected;
    } cases[] = {
        {"no files", nullptr, nullptr, kSettings, "EasyMode", false, 0},
        {"empty files", "", "", kSettings, "EasyMode", false, 0},
        {"machine only", nullptr, "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n", kSettings, "EasyMode", true,
         0},
        {"user key without the value goes on to the machine", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nOther=1\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n", kSettings, "EasyMode", true, 0},
        {"a user key that has only a subkey goes on to the machine",
         "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=1\n", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n",
         kSettings, "EasyMode", true, 0},
        {"the user decides", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n", kSettings, "EasyMode", true, 0},
        {"a user text that is no number goes on to the machine", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=on\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=7\n", kSettings, "EasyMode", true, 7},
        {"board subkey", "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\3\\", "IPMode", true, 2},
        {"another board's subkey", "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\1\\", "IPMode", false, 0},
        {"a prefix of a name is another key", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=3\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply", "EasyMode", false, 0},
        {"a key path with a control character", "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\3\n", "IPMode", false, 0},
        {"a parent's value is not the subkey's", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\3", "IPMode", false, 0},
        {"names without regard to case, header with backslashes",
         "[\\software\\kestrova\\\\panoply-manager\\]\neasymode=4\n", nullptr, kSettings, "EasyMode", true, 4},
        {"blanks around name, value and header", "  [ SOFTWARE\\Kestrova\\Panoply-Manager ]  \n  EasyMode =  5  \n",
         nullptr, kSettings, "EasyMode", true, 5},
        {"CR LF and a byte-order mark", "\xEF\xBB\xBF[SOFTWARE\\Kestrova\\Panoply-Manager]\r\nEasyMode=6\r\n", nullptr,
         kSettings, "EasyMode", true, 6},
        {"last line without line end", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=8", nullptr, kSettings,
         "EasyMode", true, 8},
        {"the later of two sections", "[A]\nV=1\n[B]\nV=2\n[a]\nV=3\n", nullptr, "A", "V", true, 3},
        {"comments are no values", "[A]\n;V=1\n#V=2\n", "[A]\nV=9\n", "A", "V", true, 9},
        {"a value before any section is not in the key", "V=1\n[A]\n", nullptr, "A", "V", false, 0},
        {"largest number", "[A]\nV=4294967295\n", nullptr, "A", "V", true, 4294967295u},
        {"leading zeros", "[A]\nV=007\n", nullptr, "A", "V", true, 7},
        {"too large", "[A]\nV=4294967296\n", "[A]\nV=1\n", "A", "V", true, 1},
        {"far too large", "[A]\nV=99999999999999999999999\n", nullptr, "A", "V", false, 0},
        {"negative", "[A]\nV=-1\n", nullptr, "A", "V", false, 0},
        {"hexadecimal", "[A]\nV=0x10\n", nullptr, "A", "V", false, 0},
        {"plus sign", "[A]\nV=+1\n", nullptr, "A", "V", false, 0},
        {"trailing text", "[A]\nV=12 ; twelve\n", nullptr, "A", "V", false, 0},
        {"empty text", "[A]\nV=\n", nullptr, "A", "V", false, 0},
        {"no such key anywhere", "[A]\nV=1\n", "[A]\nV=1\n", "B", "V", false, 0},
        {"empty value name", "[A]\n=1\n", nullptr, "A", "", false, 0},
    };
    // Each case rebuilds both files from nothing, so no case sees another's files.
    for (const auto& c : cases) {
        std::error_code ec;
        // Errors go to ec, so removing a file that is not there, the usual case, neither throws
        // nor stops the loop.
        std::filesystem::remove(UserFile(), ec);
        std::filesystem::remove(MachineFile(), ec);
        if (c.user)
            WriteFile(UserFile(), c.user);
        if (c.machine)
            WriteFile(MachineFile(), c.machine);
        // The user file is asked first, and only a text that parses as a number ends the search.
        // Otherwise the machine file answers: user "on" with machine 7 gives 7, and user
        // 4294967296 with machine 1 gives 1. A parsed value is plain decimal digits, leading zeros
        // allowed, up to 4294967295. Signs, hex, blanks inside, trailing text, empty text and
        // larger numbers are rejected. When several sections of the same key name the value, the
        // later section wins.
        const std::optional<std::uint32_t> value = ReadSettingNumber(c.key, c.value);
        // The case name tags any failure, because all cases share one test.
        EXPECT_EQ(value.has_value(), c.found) << c.name;
        if (value) {
            EXPECT_EQ(*value, c.expected) << c.name;
        }
    }
}

TEST_F(SettingsFiles, CloseSequenceStoresEasyMode)
{
    // Reads and writes run on a const store, so the values live in the files and not in the
    // object.
    const SettingsStore settings;
    ASSERT_TRUE(settings.WriteEasyMode(false));
    // The first write makes the missing folders and a file holding one section and one line, with
    // false written as 0.
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n");  // folders made

    WriteFile(MachineFile(), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");
    // The user's 0 is found first, so the machine's 1 never decides.
    EXPECT_EQ(settings.ReadEasyMode(), 0u);

    // The next close: the key is there, the one line is replaced.
    ASSERT_TRUE(settings.WriteEasyMode(true));
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");
    // Spelled otherwise, the key and the name are the same: the line keeps its spelling.
    ASSERT_EQ(WriteSettingNumber("software\\kestrova\\panoply-manager", "easymode", 0), SettingWrite::Written);
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n");
    // Writes touch only the user file.
    EXPECT_EQ(ReadFile(MachineFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");

    // A key that exists only through a key below it gets a section of its own.
    WriteFile(UserFile(), "[A\\B]\n");
    ASSERT_EQ(WriteSettingNumber("A", "V", 1), SettingWrite::Written);
    // A [A\B] section is not a section of A, so a new [A] section is appended after a blank
    // separator line.
    EXPECT_EQ(ReadFile(UserFile()), "[A\\B]\n\n[A]\nV=1\n");
}

TEST_F(SettingsFiles, TheProgramsSettingsAndTheirKeys)
{
    const SettingsStore settings;
    // With no files at all, both reads give nullopt rather than a default value.
    EXPECT_EQ(settings.ReadEasyMode(), std::nullopt);
    EXPECT_EQ(settings.ReadBoardIpMode(2), std::nullopt);
    // Board 2's mode is in the subkey named 2; the current user decides.
    WriteFile(UserFile(), "[SOFTWARE\\Kestrova\\Panoply-Manager\\2]\nIPMode=3\n");
    WriteFile(MachineFile(),
              "[SOFTWARE\\Kestrova\\Panoply-Manager\\2]\nIPMode=1\n"
              "[SOFTWARE\\Kestrova\\Panoply-Manager\\12]\nIPMode=2\n"
              "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\nIPMode=1\n");
    // Board 2 is in both files, and the user's 3 beats the machine's 1.
    EXPECT_EQ(settings.ReadBoardIpMode(2), 3u);
    // Board 12 is found only in the machine file. Its subkey "12" is matched as a whole name, not
    // confused with "2".
    EXPECT_EQ(settings.ReadBoardIpMode(12), 2u);
    // Board 1 has no subkey. The IPMode=1 in the parent section is not inherited.
    EXPECT_EQ(settings.ReadBoardIpMode(1), std::nullopt);
    EXPECT_EQ(settings.ReadEasyMode(), 0u);
}

TEST_F(SettingsFiles, WritesKeepTheRestOfTheFile)
{
    // Worked rules: a new value goes after the last non-blank line of the key's last section, so
    // the blank line before [B] stays. A repeated value is rewritten only at its last line, the
    // one a read uses, and the line's blanks and trailing comment go. A new section is preceded by
    // a blank line, except in an empty file. Each line keeps its own line end, new lines take the
    // first line's end, and a missing final line end stays missing unless a line is added after
    // it.
    const struct {
        const char* name;
        const char* before;
        const char* key;
        const char* value;
        std::uint32_t number;
        const char* after;
    } cases[] = {
        {"a new value goes to the end of its section, before the blank line", "; settings\n[A]\nX=1\n\n[B]\nY=2\n", "A",
         "Z", 3, "; settings\n[A]\nX=1\nZ=3\n\n[B]\nY=2\n"},
        {"the last line of a repeated value is replaced", "[A]\nV=1\n[B]\n[A]\n V = 2 ; old\n", "A", "V", 5,
         "[A]\nV=1\n[B]\n[A]\nV=5\n"},
        {"a new value goes to the key's last section", "[A]\nX=1\n[B]\n[A]\nY=2\n[C]\n", "A", "V", 4,
         "[A]\nX=1\n[B]\n[A]\nY=2\nV=4\n[C]\n"},
        {"a new section at the end", "[A]\nX=1", "B\\C\\", "V", 4294967295u, "[A]\nX=1\n\n[B\\C]\nV=4294967295\n"},
        {"a subkey is a section of its own", "[A]\nX=1\n", "A\\2", "X", 2, "[A]\nX=1\n\n[A\\2]\nX=2\n"},
        {"CR LF stays CR LF", "[A]\r\nX=1\r\n", "A", "X", 7, "[A]\r\nX=7\r\n"},
        {"every line keeps its own line end", "[A]\r\nX=1\r\r\nY=2\n; note\r\n\r\r\n", "A", "Y", 3,
         "[A]\r\nX=1\r\r\nY=3\n; note\r\n\r\r\n"},
        {"new lines end as the first line", "[A]\nX=1\r\r\n", "A", "Z", 4, "[A]\nX=1\r\r\nZ=4\n"},
        {"a last line without a line end stays so", "[A]\nX=1\n[B]\nY=2", "A", "X", 5, "[A]\nX=5\n[B]\nY=2"},
        {"a last line ending in CR gets its LF when lines follow", "[A]\r\nX=1\r", "A", "Y", 6,
         "[A]\r\nX=1\r\nY=6\r\n"},
        {"unknown lines stay", "[A]\nnot a value\nX=1\n", "A", "Y", 0, "[A]\nnot a value\nX=1\nY=0\n"},
        {"an empty file", "", "A", "X", 1, "[A]\nX=1\n"},
    };
    // Each case overwrites the whole user file first, so it starts from exactly its own before
    // text.
    for (const auto& c : cases) {
        WriteFile(UserFile(), c.before);
        EXPECT_EQ(WriteSettingNumber(c.key, c.value, c.number), SettingWrite::Written) << c.name;
        // The comparison is byte for byte, so line ends and blank lines count.
        EXPECT_EQ(ReadFile(UserFile()), c.after) << c.name;
    }
}

TEST_F(SettingsFiles, AnUnrelatedWriteLeavesWhatAValueReadsAs)
{
    // "1\r" is no number: the value reads as missing, before the write and after it.
    const std::string before = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\r\r\nOther=2\r\n";
    // The EasyMode line ends in CR LF, and its value text is "1" followed by one more CR.
    WriteFile(UserFile(), before);
    EXPECT_EQ(ReadSettingNumber(kSettings, "EasyMode"), std::nullopt);
    ASSERT_EQ(WriteSettingNumber(kSettings, "Other", 3), SettingWrite::Written);
    ASSERT_EQ(WriteSettingNumber(kSettings, "Other", 4), SettingWrite::Written);
    // Rewriting Other, twice so that a line the first write produced is itself rewritten, must not
    // normalize the EasyMode line into something readable.
    EXPECT_EQ(ReadSettingNumber(kSettings, "EasyMode"), std::nullopt);
    // Every other byte, the odd CR included, is left as it was.
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\r\r\nOther=4\r\n");
}

TEST_F(SettingsFiles, RefusedWrites)
{
    const std::string machineText = "[A]\nV=1\n";
    WriteFile(MachineFile(), machineText);
    WriteFile(UserFile(), "[A]\nV=1\n");
    // The user file is read back after writing, so the final check compares against the exact
    // bytes on disk.
    const std::string userText = *ReadFile(UserFile());

    // Names a line cannot hold.
    for (const char* name : {"", "A=B", "A\nV", "V\r", " V", "V ", "\tV", ";V", "#V", "[V]", "V\x7f"})
        EXPECT_EQ(WriteSettingNumber("A", name, 2), SettingWrite::Refused) << name;
    // No values outside a key.
    for (const char* path : {"", "\\", "\\\\"})
        EXPECT_EQ(WriteSettingNumber(path, "V", 2), SettingWrite::Refused) << path;
    // Key paths that would end the section header early or start another.
    for (const char* path : {"A]\n[B", "A\rB", "A\n"})
        EXPECT_EQ(WriteSettingNumber(path, "V", 2), SettingWrite::Refused) << path;

    // Every refusal happens before either file is touched: both stay byte for byte.
    EXPECT_EQ(ReadFile(MachineFile()), machineText);
    EXPECT_EQ(ReadFile(UserFile()), userText);
}

TEST_F(SettingsFiles, FileReplacedWhole)
{
    WriteFile(UserFile(), "[A]\nX=1\n");
    // An unusual mode, so the check below can tell that the replacement took the old file's
    // permissions.
    ASSERT_EQ(chmod(UserFile().c_str(), 0640), 0);
    ASSERT_EQ(WriteSettingNumber("A", "Y", 2), SettingWrite::Written);
    struct stat st {};
    ASSERT_EQ(stat(UserFile().c_str(), &st), 0);
    // The 07777 mask drops the file-type bits, leaving permission, setuid, setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // the old file's permissions

    // Nothing but the file is left in its folder.
    std::vector<std::string> names;
    // A successful write leaves no temporary file beside the settings file.
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.File("user/Kestrova")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});

    // A new file is the owner's alone.
    std::filesystem::remove(UserFile());
    ASSERT_EQ(WriteSettingNumber("A", "Y", 2), SettingWrite::Written);
    ASSERT_EQ(stat(UserFile().c_str(), &st), 0);
    // A file made where none existed gets mode 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A link is followed: its target changes, the link stays.
    const std::string target = WriteFile(m_temp.File("elsewhere/registry.ini"), "[A]\nX=1\n");
    std::filesystem::remove(UserFile());
    std::filesystem::create_symlink(target, UserFile());
    // The write goes through the link: the link is not replaced by a regular file, and the target
    // gets the new text.
    ASSERT_EQ(WriteSettingNumber("A", "X", 3), SettingWrite::Written);
    EXPECT_TRUE(std::filesystem::is_symlink(UserFile()));
    EXPECT_EQ(ReadFile(target), "[A]\nX=3\n");
}

TEST_F(SettingsFiles, TemporariesThatAKilledWriterLeftGoUnderTheFilesLock)
{
    WriteFile(UserFile(), "[A]\nX=1\n");
    const std::string folder = m_temp.File("user/Kestrova");
    // Left by writers killed before their rename: this version's form and the
    // ".<name>.XXXXXX" one of earlier versions.
    const std::vector<std::string> left = {".registry.ini.~4242-0-1a2b", ".registry.ini.a1B2c3"};
    // Not temporaries of this file: they stay.
    const std::vector<std::string> others = {".registry.ini.a1B2c", ".registry.ini.a1B2c3d", ".registry.ini.a1-2c3",
                                             ".other.ini.~1-0-1",   "registry.ini.a1B2c3",   ".registry.ini.bak"};
    // The truncated text is what a writer cut off mid-write would leave.
    for (const std::string& name : left)
        WriteFile(folder + "/" + name, "[A]\nX=");
    // These differ from the left ones by suffix length, a character outside letters and digits,
    // another file's name, a missing leading dot, or a fixed suffix.
    for (const std::string& name : others)
        WriteFile(folder + "/" + name, "keep");

    // While a writer holds the lock, nothing is removed.
    const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    int removed = -1;
    // Run in a thread because the call blocks until the lock is free. removed starts at -1, so a
    // call that never returned is visible.
    std::thread cleaner([&] { removed = SettingsStore().RemoveLeftTemporaries(); });
    // Gives the cleaner time to reach the lock; a cleaner that skipped the lock would have removed
    // the files by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const std::string& name : left)
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name << " went while the file was locked";
    // Closing the only descriptor releases the flock and lets the cleaner go on.
    close(lock);
    cleaner.join();
    // The count covers only the two files that match a temporary form.
    EXPECT_EQ(removed, 2);
    for (const std::string& name : left)
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << name;
    for (const std::string& name : others)
        EXPECT_EQ(ReadFile(folder + "/" + name), "keep") << name;
    EXPECT_EQ(ReadFile(UserFile()), "[A]\nX=1\n");

    // A folder that is not there is not made.
    std::filesystem::remove_all(m_temp.File("user"));
    // With no user folder there is nothing to remove, and the result is 0.
    EXPECT_EQ(RemoveLeftUserSettingsTemporaries(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("user")));
}

TEST_F(SettingsFiles, AWriterThatCannotFinishKeepsTheOldFile)
{
    // About 4000 bytes, well above the 1024-byte limit set in the child, so a full rewrite cannot
    // fit.
    WriteFile(UserFile(), "[A]\nX=1\n" + std::string(4000, ';') + "\n");
    const std::string old = *ReadFile(UserFile());
    // In a child: a file-size limit stands in for a full disk.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, so WriteSettingNumber sees the failure.
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1024;
        // Only the soft limit is lowered; the hard limit stays as getrlimit read it.
        setrlimit(RLIMIT_FSIZE, &small);
        // _exit skips the exit handlers and test teardown copied from the parent by fork. Exit
        // code 0 means Unwritable was reported.
        _exit(WriteSettingNumber("A", "Y", 2) == SettingWrite::Unwritable ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write is reported";
    // The old file survives unchanged, and the check below shows no temporary was left behind.
    EXPECT_EQ(ReadFile(UserFile()), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.File("user/Kestrova")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});
}

TEST_F(SettingsFiles, UnreadableOrUnknownUserFile)
{
    WriteFile(MachineFile(), "[A]\nV=5\n");
    const struct {
        const char* name;
        bool folderInPlace;  // a folder where the user's file should be (it cannot be read, even by root)
        bool homeKnown;
        SettingWrite writeResult;
    } cases[] = {
        {"unreadable", true, true, SettingWrite::Unwritable},
        {"unknown", false, false, SettingWrite::UnknownFolder},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // remove_all because the previous case may have left a folder at this path. Errors go to
        // ec, so a missing path does not throw.
        std::filesystem::remove_all(UserFile(), ec);
        if (c.folderInPlace)
            std::filesystem::create_directories(UserFile() + "/inside");
        // In the unknown case, XDG_CONFIG_HOME and HOME are both unset, so no user file can be
        // named. That gives UnknownFolder instead of Unwritable.
        ScopedEnv configHome("XDG_CONFIG_HOME", c.homeKnown ? m_temp.File("user").c_str() : nullptr);
        ScopedEnv home("HOME", c.homeKnown ? m_temp.File("home").c_str() : nullptr);

        // Reads fall through to the machine file even when the user file cannot be read or named.
        EXPECT_EQ(ReadSettingNumber("A", "V"), 5u) << c.name;  // the machine still answers
        EXPECT_EQ(WriteSettingNumber("A", "V", 6), c.writeResult) << c.name;
        // WriteEasyMode returns a bool, so both kinds of failure come out as false.
        EXPECT_FALSE(SettingsStore().WriteEasyMode(true)) << c.name;
        if (c.folderInPlace) {
            // A failed write leaves the folder and its content in place.
            EXPECT_TRUE(std::filesystem::is_directory(UserFile() + "/inside")) << c.name;
        }
    }
}

TEST_F(SettingsFiles, ConcurrentWritersAndReaders)
{
    constexpr int kThreads = 4;
    constexpr std::uint32_t kRounds = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread owns one value name in the same section of the same file, so every write
        // rewrites the whole file. If one thread's write dropped another's line, a read would see
        // an older round or nothing.
        threads.emplace_back([t] {
            const std::string name = "Value" + std::to_string(t);
            for (std::uint32_t round = 1; round <= kRounds; ++round) {
                EXPECT_EQ(WriteSettingNumber(kSettings, name, round), SettingWrite::Written);
                // A read right after this thread's own write must see that round, whatever the
                // other threads wrote in between.
                EXPECT_EQ(ReadSettingNumber(kSettings, name), round);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Once all threads are joined, each name holds its last round, 25.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(ReadSettingNumber(kSettings, "Value" + std::to_string(t)), kRounds);
}
