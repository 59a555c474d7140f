// XDG base folders: the data folder, the user's and the machine's configuration folders.
#include "platform/SpecialFolders.h"

#include <gtest/gtest.h>

#include <string>

#include "PlatformTestSupport.h"

using platformtest::ScopedEnv;

namespace {

// One row serves both user families below; known is what the getter must return, and when it is
// false the path must come back empty rather than keep the "stale" text it started with.
struct BaseFolderCase {
    const char* xdg;   // null: not set
    const char* home;  // null: not set
    bool known;
    const char* expected;  // "~" stands for the fallback below HOME (".local/share", ".config")
};

}  // namespace

TEST(SpecialFolders, UserFoldersFromTheVariablesOrHome)
{
    // Trailing slashes are dropped except for a lone "/", so an XDG value of "/data/x//" gives
    // "/data/x". HOME "/home/u/" with the config family gives "/home/u/.config", and HOME "/"
    // gives "/.config", never a doubled slash. A relative HOME counts as no HOME.
    const BaseFolderCase cases[] = {
        {"/data/x", "/home/u", true, "/data/x"},
        {"/data/x//", nullptr, true, "/data/x"},
        {"/", nullptr, true, "/"},
        {"relative/x", "/home/u", true, "/home/u/~"},  // a relative value is ignored
        {"", "/home/u/", true, "/home/u/~"},
        {nullptr, "/home/u", true, "/home/u/~"},
        {nullptr, "/", true, "/~"},
        {nullptr, nullptr, false, ""},
        {"relative", "relative/home", false, ""},
        {"", "", false, ""},
    };
    // Pairs each variable with its fallback below HOME and its getter, so the same case table
    // checks both families.
    struct Family {
        const char* variable;
        const char* below;
        bool (*get)(std::string&);
    };
    const Family families[] = {
        {"XDG_DATA_HOME", ".local/share", GetCommonAppDataFolder},
        {"XDG_CONFIG_HOME", ".config", GetUserConfigFolder},
    };
    for (const Family& family : families) {
        for (const BaseFolderCase& c : cases) {
            ScopedEnv xdg(family.variable, c.xdg);
            ScopedEnv home("HOME", c.home);
            std::string expected = c.expected;
            // Only the first "~" is replaced. For "/home/u/~" and XDG_CONFIG_HOME the expectation
            // becomes "/home/u/.config"; rows without "~" pass through unchanged.
            if (const std::size_t at = expected.find('~'); at != std::string::npos)
                expected.replace(at, 1, family.below);
            // Starting non-empty means a failed lookup must clear the path and a successful one
            // must overwrite it, not append to it.
            std::string path = "stale";
            EXPECT_EQ(family.get(path), c.known)
                << family.variable << "=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
            EXPECT_EQ(path, expected) << family.variable << "=" << (c.xdg ? c.xdg : "(unset)");
        }
    }
}

TEST(SpecialFolders, MachineFolderIsTheFirstAbsoluteConfigDir)
{
    // Empty and relative pieces are skipped, and the first absolute piece loses its trailing
    // slash; for example "relative:/b/:/c" gives "/b". With no usable piece the result is
    // "/etc/xdg".
    const struct {
        const char* dirs;
        const char* expected;
    } cases[] = {
        {nullptr, "/etc/xdg"}, {"", "/etc/xdg"}, {"::", "/etc/xdg"},        {"relative", "/etc/xdg"},
        {"/a:/b", "/a"},       {"/a/", "/a"},    {"relative:/b/:/c", "/b"}, {":/b", "/b"},
    };
    for (const auto& c : cases) {
        ScopedEnv dirs("XDG_CONFIG_DIRS", c.dirs);
        EXPECT_EQ(GetMachineConfigFolder(), c.expected) << (c.dirs ? c.dirs : "(unset)");
    }
}
