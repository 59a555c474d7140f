// The registry on INI files: look-up order, the handle calls, writes.
#include "platform/Registry.h"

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

using platformtest::ReadFile;
using platformtest::ScopedEnv;
using platformtest::TempFolder;
using platformtest::WriteFile;

namespace {

// The trailing backslash must not matter: the sections written for this path carry none.
const char* const kSettings = "SOFTWARE\\Kestrova\\Panoply-Manager\\";

// A user and a machine folder of their own for each test.
class Registry : public ::testing::Test {
protected:
    // Each ScopedEnv points a variable into this test's folder; XDG_CONFIG_DIRS lists two folders,
    // and the machine file is expected in the first of them.
    Registry()
        : m_configHome("XDG_CONFIG_HOME", m_temp.File("user")),
          m_configDirs("XDG_CONFIG_DIRS", m_temp.File("machine") + ":" + m_temp.File("other")),
          m_home("HOME", m_temp.File("home"))
    {
    }

    // With the variables set by the constructor, the user file is expected under XDG_CONFIG_HOME
    // and the machine file under the first entry of XDG_CONFIG_DIRS.
    std::string UserFile() const { return m_temp.File("user/Kestrova/registry.ini"); }
    std::string MachineFile() const { return m_temp.File("machine/Kestrova/registry.ini"); }

    // Sets a DWORD under the current user through the handle calls.
    LSTATUS SetUserDword(const char* keyPath, const char* name, DWORD value)
    {
        HKEY key = nullptr;
        // Write access is asked for because the value is set through this handle; a failed create
        // returns its status with no key to close.
        LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            return status;
        // sizeof value is 4, the only size RegSetValueExA accepts for REG_DWORD (RefusedWrites
        // turns down 2 and 8).
        status = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        // The key is closed whatever the set returned, and the set's status is the one returned.
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        return status;
    }

    // Declared before the ScopedEnv members, so the folder exists when they take paths in it, and
    // the variables are restored before the folder goes.
    TempFolder m_temp;
    ScopedEnv m_configHome;
    ScopedEnv m_configDirs;
    ScopedEnv m_home;
};

}  // namespace

TEST_F(Registry, FilesOfTheRoots)
{
    std::string path;
    ASSERT_TRUE(RegistryFilePath(HKEY_CURRENT_USER, path));
    EXPECT_EQ(path, UserFile());
    ASSERT_TRUE(RegistryFilePath(HKEY_LOCAL_MACHINE, path));
    EXPECT_EQ(path, MachineFile());
    {
        // A ScopedEnv made with nullptr unsets the variable until the end of the block; the user
        // file then falls back to $HOME/.config.
        ScopedEnv configHome("XDG_CONFIG_HOME", nullptr);
        ASSERT_TRUE(RegistryFilePath(HKEY_CURRENT_USER, path));
        EXPECT_EQ(path, m_temp.File("home/.config/Kestrova/registry.ini"));
        // Without XDG_CONFIG_DIRS the machine file is expected under /etc/xdg.
        ScopedEnv configDirs("XDG_CONFIG_DIRS", nullptr);
        ASSERT_TRUE(RegistryFilePath(HKEY_LOCAL_MACHINE, path));
        EXPECT_EQ(path, "/etc/xdg/Kestrova/registry.ini");
        // With neither XDG_CONFIG_HOME nor HOME there is no user file path, so the call fails.
        ScopedEnv home("HOME", nullptr);
        EXPECT_FALSE(RegistryFilePath(HKEY_CURRENT_USER, path));
    }
    HKEY key = nullptr;
    WriteFile(UserFile(), "[A]\n");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
    // An opened subkey is no root and has no file of its own, and a null handle has none either.
    EXPECT_FALSE(RegistryFilePath(key, path));  // only roots have files
    EXPECT_FALSE(RegistryFilePath(nullptr, path));
    RegCloseKey(key);
}

TEST_F(Registry, LookUpOrderAndValueTexts)
{
    // Each row gives the user and machine file text (null writes no file), a key path, a value
    // name, and the expected result of ReadRegistryDword.
    const struct {
        const char* name;
        const char* user;     // null: no file
        const char* machine;  // null: no file
        const char* key;
        const char* value;
        bool found;
        DWORD expected;
    } cases[] = {
        {"no files", nullptr, nullptr, kSettings, "EasyMode", false, 0},
        {"empty files", "", "", kSettings, "EasyMode", false, 0},
        {"machine only", nullptr, "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n", kSettings, "EasyMode", true,
         0},
        {"user key without the value goes on to the machine", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nOther=1\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n", kSettings, "EasyMode", true, 0},
        {"the user decides", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n", kSettings, "EasyMode", true, 0},
        {"a user text that is no number goes on to the machine", "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=on\n",
         "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=7\n", kSettings, "EasyMode", true, 7},
        {"board subkey", "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\3\\", "IPMode", true, 2},
        {"another board's subkey", "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=2\n", nullptr,
         "SOFTWARE\\Kestrova\\Panoply-Manager\\1\\", "IPMode", false, 0},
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
        {"largest DWORD", "[A]\nV=4294967295\n", nullptr, "A", "V", true, 4294967295u},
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
    // Both files are removed first so that no row sees the previous row's files; the error code
    // absorbs the case where a file does not exist.
    for (const auto& c : cases) {
        std::error_code ec;
        std::filesystem::remove(UserFile(), ec);
        std::filesystem::remove(MachineFile(), ec);
        if (c.user)
            WriteFile(UserFile(), c.user);
        if (c.machine)
            WriteFile(MachineFile(), c.machine);
        // 12345 is a sentinel: a failed read must leave the output as it was, which the next check
        // requires.
        DWORD value = 12345;
        EXPECT_EQ(ReadRegistryDword(c.key, c.value, value), c.found) << c.name;
        // The rows expect the user file to be asked first and the machine file only when the user
        // file gives no usable number; only plain decimal digits up to 4294967295, with blanks
        // around them, count, so 4294967296 (one past the maximum) falls through to the machine's
        // 1; names match without regard to case, and the last section with the name wins ("[a]"
        // with V=3).
        EXPECT_EQ(value, c.found ? c.expected : 12345u) << c.name;
    }
}

TEST_F(Registry, OpeningKeys)
{
    // Only the subkey 3 has a section; the tests below expect its parent keys to exist without
    // sections of their own.
    WriteFile(UserFile(), "[SOFTWARE\\Kestrova\\Panoply-Manager\\3]\nIPMode=1\n");
    // The handle starts out non-null (it points at itself), so the check below shows whether a
    // failed open sets it to nullptr.
    HKEY key = reinterpret_cast<HKEY>(&key);  // must be cleared on failure

    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Kestrova\\Panoply-Manager\\4", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    // The path ends in the middle of a component of the section's path, so it names no parent.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Kestrova\\Panoply", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);  // a prefix of a name is no parent
    // Keys belong to one root: the machine file has no such key.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // A null output pointer is refused as a parameter error before any look-up.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // A trailing line break is not trimmed away, so this path does not match the section.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Kestrova\\Panoply-Manager\\3\n", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);

    // A parent of a section exists; a subkey opens relative to it.
    HKEY settings = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &settings), ERROR_SUCCESS);
    ASSERT_NE(settings, nullptr);
    HKEY board = nullptr;
    // A relative path opens below the given handle: "3" under the settings key reaches the section
    // ...\3.
    ASSERT_EQ(RegOpenKeyExA(settings, "3", 0, KEY_READ, &board), ERROR_SUCCESS);
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(board, "IPMode", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegCloseKey(board), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(settings), ERROR_SUCCESS);

    // The root itself, by an empty or null sub-key.
    for (const char* sub : {static_cast<const char*>(nullptr), "", "\\"}) {
        // A null, empty or lone-backslash sub-key opens the root itself, even though no machine
        // file was written.
        HKEY root = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub, 0, KEY_READ, &root), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    }
}

TEST_F(Registry, QueryBuffers)
{
    // Text=abc is present but not a number, so querying it must fail the same way as a missing
    // value.
    WriteFile(UserFile(), "[A]\nV=258\nText=abc\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);

    // The 0xEE fill shows which bytes the query writes.
    BYTE data[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    DWORD type = 0;
    DWORD size = sizeof data;
    // 258 comes back as REG_DWORD with size 4, and memcpy reads the four bytes in the host's byte
    // order.
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    DWORD value = 0;
    std::memcpy(&value, data, sizeof value);
    EXPECT_EQ(value, 258u);
    EXPECT_EQ(data[4], 0xEE);  // nothing past the four bytes

    // A 3-byte buffer is too small: the call gives ERROR_MORE_DATA and sets size to the 4 bytes
    // needed.
    size = 3;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    // With no buffer the call only reports the size, even when size was 0 on entry.
    size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // A buffer without a size pointer is refused, since its length is unknown.
    EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);

    size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, HandlesThatAreNotOpen)
{
    WriteFile(UserFile(), "[A]\nV=1\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Three handles that are not open keys: a closed key, null, and the address of an int; every
    // call must return ERROR_INVALID_HANDLE for each one, and closing the closed key again fails
    // too.
    int notAKey = 0;
    const HKEY handles[] = {key /* closed */, nullptr, reinterpret_cast<HKEY>(&notAKey)};
    for (const HKEY handle : handles) {
        HKEY sub = nullptr;
        DWORD value = 1;
        DWORD size = sizeof value;
        EXPECT_EQ(RegOpenKeyExA(handle, "", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueExA(handle, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExA(handle, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegSetValueExA(handle, "V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(handle), ERROR_INVALID_HANDLE);
    }
    // The predefined roots close with success, though nothing was opened from them.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // None of the refused calls may change the user file.
    EXPECT_EQ(ReadFile(UserFile()), "[A]\nV=1\n");
}

TEST_F(Registry, CloseSequenceStoresEasyMode)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The first create in a fresh user folder reports a new key and writes the file at once, with
    // only the section header and the folders made on the way.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\n");  // folders made
    DWORD easy = 0;
    ASSERT_EQ(RegSetValueExA(key, "EasyMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&easy), sizeof easy),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The value line appears under the header once the key is closed.
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n");

    // The machine says 1 and the user says 0; the user's value is the one read.
    WriteFile(MachineFile(), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");
    DWORD value = 99;
    ASSERT_TRUE(ReadRegistryDword(kSettings, "EasyMode", value));
    EXPECT_EQ(value, 0u);

    // The next close: the key is there, the one line is replaced.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\kestrova\\panoply-manager", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    // The path in other case matches the existing section, so the key counts as existing;
    // "easymode" replaces the EasyMode line, which keeps its stored spelling.
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    easy = 1;
    ASSERT_EQ(RegSetValueExA(key, "easymode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&easy), sizeof easy),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");
    EXPECT_EQ(ReadFile(MachineFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\n");

    // A key below an existing section's key exists already.
    WriteFile(UserFile(), "[A\\B]\n");
    // "A" has no section, but [A\B] lies below it, so it exists and creating it writes nothing.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(UserFile()), "[A\\B]\n");
}

TEST_F(Registry, WritesKeepTheRestOfTheFile)
{
    // Each row writes before, sets one DWORD through the handle calls, and expects the file to be
    // exactly after: only the last line of the value in the key's last section is replaced, and
    // written as name=value; a new value goes at the end of the key's last section, before its
    // blank lines; a missing key gets a new section at the end after a blank line, with the
    // trailing backslash dropped ("B\C\" gives [B\C]); every other line keeps its bytes and its
    // own line end.
    const struct {
        const char* name;
        const char* before;
        const char* key;
        const char* value;
        DWORD number;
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
    // The same file is rewritten for each row, so no row depends on the one before.
    for (const auto& c : cases) {
        WriteFile(UserFile(), c.before);
        EXPECT_EQ(SetUserDword(c.key, c.value, c.number), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(ReadFile(UserFile()), c.after) << c.name;
    }
}

TEST_F(Registry, AnUnrelatedWriteLeavesWhatAValueReadsAs)
{
    // "1\r" is no number: the value reads as missing, before the write and after it.
    const std::string before = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\r\r\nOther=2\r\n";
    // The EasyMode line ends in CR CR LF, so its value text keeps a CR and is no number.
    WriteFile(UserFile(), before);
    DWORD value = 12345;
    EXPECT_FALSE(ReadRegistryDword(kSettings, "EasyMode", value));
    ASSERT_EQ(SetUserDword(kSettings, "Other", 3), ERROR_SUCCESS);
    // The second write replaces the line the first one wrote, and neither changes the EasyMode
    // line, CRs included.
    ASSERT_EQ(SetUserDword(kSettings, "Other", 4), ERROR_SUCCESS);
    EXPECT_FALSE(ReadRegistryDword(kSettings, "EasyMode", value));
    EXPECT_EQ(value, 12345u);
    EXPECT_EQ(ReadFile(UserFile()), "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=1\r\r\nOther=4\r\n");
}

TEST_F(Registry, RefusedWrites)
{
    // Both files get the same text, and the end of the test requires both to be unchanged by every
    // refused call below.
    const std::string machineText = "[A]\nV=1\n";
    WriteFile(MachineFile(), machineText);
    WriteFile(UserFile(), "[A]\nV=1\n");
    const std::string userText = *ReadFile(UserFile());
    const DWORD value = 2;
    const BYTE* data = reinterpret_cast<const BYTE*>(&value);

    HKEY key = nullptr;
    // The local machine is never written.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    // A refused create leaves the output key null.
    EXPECT_EQ(key, nullptr);
    // The machine root refuses any open that asks for write access; only KEY_READ opens.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(key);

    // A user key opened for reading.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), ERROR_SUCCESS);
    // A user key opened with KEY_READ refuses writes and subkey creation; KEY_ALL_ACCESS is
    // needed.
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(key, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // No values on the root itself.
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "V", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);

    // Names a line cannot hold, other types and sizes.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Names a name=value line could not hold or read back as the same name: null, empty, an equals
    // sign, line breaks, blanks or a tab at either end, a leading comment sign, brackets, and a
    // 0x7f byte.
    for (const char* name :
         {static_cast<const char*>(nullptr), "", "A=B", "A\nV", "V\r", " V", "V ", "\tV", ";V", "#V", "[V]", "V\x7f"}) {
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, data, 4), ERROR_INVALID_PARAMETER)
            << (name ? name : "(null)");
    }
    // Only REG_DWORD data that is present and exactly 4 bytes long is accepted.
    EXPECT_EQ(RegSetValueExA(key, "V", 0, 1 /* REG_SZ */, data, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, data, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, data, 8), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(key, "V", 0, REG_DWORD, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    // Key paths that would end the section header early or start another.
    for (const char* path : {"A]\n[B", "A\rB", "A\n"}) {
        // The key is reset to null each round to show that a refused path leaves it null.
        key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(key, nullptr);
    }
    // A null output pointer for the key is refused.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);

    EXPECT_EQ(ReadFile(MachineFile()), machineText);
    EXPECT_EQ(ReadFile(UserFile()), userText);
}

TEST_F(Registry, FileReplacedWhole)
{
    WriteFile(UserFile(), "[A]\nX=1\n");
    // The file is given 0640 so that keeping the old mode can be told apart from the mode a new
    // file gets.
    ASSERT_EQ(chmod(UserFile().c_str(), 0640), 0);
    ASSERT_EQ(SetUserDword("A", "Y", 2), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(stat(UserFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);  // the old file's permissions

    // Nothing but the file is left in its folder.
    std::vector<std::string> names;
    // The write leaves no temporary beside the file.
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.File("user/Kestrova")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});

    // A new file is the owner's alone.
    std::filesystem::remove(UserFile());
    // A file made from nothing is expected to have mode 0600.
    ASSERT_EQ(SetUserDword("A", "Y", 2), ERROR_SUCCESS);
    ASSERT_EQ(stat(UserFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A link is followed: its target changes, the link stays.
    const std::string target = WriteFile(m_temp.File("elsewhere/registry.ini"), "[A]\nX=1\n");
    std::filesystem::remove(UserFile());
    std::filesystem::create_symlink(target, UserFile());
    // The write follows the link and replaces its target, while the link stays a link.
    ASSERT_EQ(SetUserDword("A", "X", 3), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_symlink(UserFile()));
    EXPECT_EQ(ReadFile(target), "[A]\nX=3\n");
}

TEST_F(Registry, TemporariesThatAKilledWriterLeftGoUnderTheFilesLock)
{
    WriteFile(UserFile(), "[A]\nX=1\n");
    const std::string folder = m_temp.File("user/Kestrova");
    // Left by writers killed before their rename: this version's form and the
    // ".<name>.XXXXXX" one of earlier versions.
    const std::vector<std::string> left = {".registry.ini.~4242-0-1a2b", ".registry.ini.a1B2c3"};
    // Not temporaries of this file: they stay.
    const std::vector<std::string> others = {".registry.ini.a1B2c", ".registry.ini.a1B2c3d", ".registry.ini.a1-2c3",
                                             ".other.ini.~1-0-1",   "registry.ini.a1B2c3",   ".registry.ini.bak"};
    // The temporaries hold a cut-off file text, and the other files hold "keep", so a wrong
    // removal or change shows.
    for (const std::string& name : left)
        WriteFile(folder + "/" + name, "[A]\nX=");
    // The others each differ from a temporary's form in one point: five or seven characters
    // instead of six, a '-' among the six, another file's name, no leading dot, or a suffix of
    // another form.
    for (const std::string& name : others)
        WriteFile(folder + "/" + name, "keep");

    // While a writer holds the lock, nothing is removed.
    const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    int removed = -1;
    // The cleaner runs on its own thread because it blocks on the lock; removed starts at -1 so a
    // missing result shows.
    std::thread cleaner([&] { removed = RemoveLeftUserRegistryTemporaries(); });
    // The sleep gives a cleaner that did not wait time to remove files; passing only shows that
    // nothing went within 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const std::string& name : left)
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name << " went while the file was locked";
    // Closing the descriptor releases the flock and lets the cleaner go on.
    close(lock);
    cleaner.join();
    // Only the two temporaries count as removed.
    EXPECT_EQ(removed, 2);
    for (const std::string& name : left)
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << name;
    for (const std::string& name : others)
        EXPECT_EQ(ReadFile(folder + "/" + name), "keep") << name;
    EXPECT_EQ(ReadFile(UserFile()), "[A]\nX=1\n");

    // A folder that is not there is not made.
    std::filesystem::remove_all(m_temp.File("user"));
    // With the user folder gone there is nothing to remove, and the folder must not be created.
    EXPECT_EQ(RemoveLeftUserRegistryTemporaries(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("user")));
}

TEST_F(Registry, AWriterThatCannotFinishKeepsTheOldFile)
{
    // The 4000 semicolons make the file larger than the child's 1024-byte size limit, so the
    // rewrite cannot finish.
    WriteFile(UserFile(), "[A]\nX=1\n" + std::string(4000, ';') + "\n");
    const std::string old = *ReadFile(UserFile());
    // In a child: a file-size limit stands in for a full disk.
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        // getrlimit fills both limits first, so only the soft limit is lowered and the hard limit
        // stays.
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        // Exit code 0 means the set reported ERROR_WRITE_FAULT.
        _exit(SetUserDword("A", "Y", 2) == ERROR_WRITE_FAULT ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write is reported";
    // After the failure the old file is unchanged and no temporary is left.
    EXPECT_EQ(ReadFile(UserFile()), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_temp.File("user/Kestrova")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});
}

TEST_F(Registry, UnreadableOrUnknownUserFile)
{
    WriteFile(MachineFile(), "[A]\nV=5\n");
    const struct {
        const char* name;
        bool folderInPlace;  // a folder where the user's file should be (it cannot be read, even by root)
        bool homeKnown;
        LSTATUS createStatus;
    } cases[] = {
        {"unreadable", true, true, ERROR_WRITE_FAULT},
        {"unknown", false, false, ERROR_PATH_NOT_FOUND},
    };
    // remove_all clears whatever the previous row put in place, including a folder.
    for (const auto& c : cases) {
        std::error_code ec;
        std::filesystem::remove_all(UserFile(), ec);
        // A folder where the user file should be cannot be read as a file, so look-ups go on to
        // the machine file, and the create fails with ERROR_WRITE_FAULT.
        if (c.folderInPlace)
            std::filesystem::create_directories(UserFile() + "/inside");
        // In the "unknown" row both variables are unset, so the user file has no path and the
        // create gives ERROR_PATH_NOT_FOUND.
        ScopedEnv configHome("XDG_CONFIG_HOME", c.homeKnown ? m_temp.File("user").c_str() : nullptr);
        ScopedEnv home("HOME", c.homeKnown ? m_temp.File("home").c_str() : nullptr);

        DWORD value = 0;
        // In both rows the machine file still answers the read.
        EXPECT_TRUE(ReadRegistryDword("A", "V", value)) << c.name;  // the machine still answers
        EXPECT_EQ(value, 5u) << c.name;
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  c.createStatus)
            << c.name;
        // A failed create leaves the output key null.
        EXPECT_EQ(key, nullptr);
        if (c.folderInPlace) {
            EXPECT_TRUE(std::filesystem::is_directory(UserFile() + "/inside")) << c.name;
        }
    }
}

TEST_F(Registry, ConcurrentWritersAndReaders)
{
    // Each thread writes its own value and reads it back, while other threads replace the same
    // file; every read must see the thread's latest write.
    constexpr int kThreads = 4;
    constexpr DWORD kRounds = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            const std::string name = "Value" + std::to_string(t);
            for (DWORD round = 1; round <= kRounds; ++round) {
                EXPECT_EQ(SetUserDword(kSettings, name.c_str(), round), ERROR_SUCCESS);
                DWORD read = 0;
                EXPECT_TRUE(ReadRegistryDword(kSettings, name.c_str(), read));
                EXPECT_EQ(read, round);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // After all threads have joined, each value must hold the last round's number, so no write may
    // have lost another thread's value.
    for (int t = 0; t < kThreads; ++t) {
        DWORD value = 0;
        EXPECT_TRUE(ReadRegistryDword(kSettings, ("Value" + std::to_string(t)).c_str(), value));
        EXPECT_EQ(value, kRounds);
    }
}
