// The data-folder path rules and the layout names of a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "layouts/DataPaths.h"
#include "tests/support/TempDir.h"

namespace {

std::string Path(const wxFileName& name) { return std::string(name.GetFullPath().utf8_str()); }

}  // namespace

// Each non-empty label adds one folder level. A label holding '/' or '\\' is skipped whole rather
// than split, and a trailing separator on the data folder is not doubled.
TEST(DataPaths, LabelsAddOneLevelEachUnlessEmptyOrHoldingASeparator)
{
    struct Case {
        std::string appData;
        const char* company;
        const char* product;
        std::string expected;
    } cases[] = {
        {"/data", "Acme", "Wall", "/data/Acme/Wall/"},
        {"/data/", "Acme", "Wall", "/data/Acme/Wall/"},
        {"/data", "Acme", "", "/data/Acme/"},
        {"/data", "", "Wall", "/data/Wall/"},
        {"/data", "Ac/me", "Wall", "/data/Wall/"},
        {"/data", "Acme", "Wa\\ll", "/data/Acme/"},
        {"/data", "", "", "/data/"},
        // No data folder: relative to the working folder, without either level.
        {"", "Acme", "Wall", ""},
    };
    for (const Case& c : cases) {
        // For example, ("/data", "Ac/me", "Wall") skips the company level and gives "/data/Wall/".
        const wxFileName dir = DataDirFrom(c.appData, c.company, c.product);
        EXPECT_EQ(Path(dir), c.expected) << c.appData << " " << c.company << " " << c.product;
        // SubDir appends one level plus a separator. With an empty data folder this gives the
        // relative "Layouts/".
        EXPECT_EQ(Path(SubDir(dir, "Layouts")), c.expected + "Layouts/");
    }
}

TEST(DataPaths, ALayoutPathTakesTheNameWhole)
{
    const wxFileName layouts = SubDir(DataDirFrom("/data", "Acme", "Wall"), "Layouts");
    // LayoutPathIn appends ".sav" to the name as given, so "Hall.old" becomes "Hall.old.sav"
    // rather than "Hall.sav".
    EXPECT_EQ(Path(LayoutPathIn(layouts, "Hall.old")), "/data/Acme/Wall/Layouts/Hall.old.sav");
    EXPECT_EQ(Path(LayoutPathIn(layouts, "a.b")), "/data/Acme/Wall/Layouts/a.b.sav");
    EXPECT_EQ(Path(LayoutPathIn(SubDir(DataDirFrom("", "Acme", "Wall"), "Layouts"), "Hall")), "Layouts/Hall.sav");
}

TEST(DataPaths, ListsEverySavEntrySortedByName)
{
    TempDir dir;
    // Only entries ending in lowercase ".sav" are expected. "upper.SAV", "x.save" and "sav" (the
    // bare word, with no dot) are excluded, while a hidden ".hidden.sav" is listed as ".hidden".
    for (const char* file : {"b.sav", "Wall.sav", "a.b.sav", ".hidden.sav", "a.sav", "Wall.txt", "upper.SAV", "x.save",
                             "sav", "\xC3\xA9t\xC3\xA9.sav"})
        dir.Write(file, "");
    // A folder named "old.sav" is listed as "old"; a folder without the suffix is not.
    ASSERT_EQ(mkdir(dir.File("old.sav").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
    bool readable = false;
    const std::vector<std::string> names = ListLayoutNames(wxFileName::DirName(dir.Path()), &readable);
    EXPECT_TRUE(readable);
    // Names are in byte order: '.' sorts before 'W', 'W' before 'a', and the multi-byte UTF-8
    // name, whose first byte is above 0x7F, sorts last.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Wall", "a", "a.b", "b", "old", "\xC3\xA9t\xC3\xA9"}));
}

TEST(DataPaths, AMissingOrUnreadableFolderListsNothing)
{
    TempDir dir;
    // readable starts true so that the call is seen to set it false for a missing folder.
    bool readable = true;
    EXPECT_TRUE(ListLayoutNames(wxFileName::DirName(dir.File("missing")), &readable).empty());
    EXPECT_FALSE(readable);
    dir.Write("file", "");
    // A path that names a regular file is treated like a missing folder: an empty list and not
    // readable.
    EXPECT_TRUE(ListLayoutNames(wxFileName::DirName(dir.File("file")), &readable).empty());
    EXPECT_FALSE(readable);
    // An empty folder gives an empty list but is readable, which tells it apart from the two cases
    // above.
    EXPECT_TRUE(ListLayoutNames(wxFileName::DirName(dir.Path()), &readable).empty());
    EXPECT_TRUE(readable) << "an empty folder is readable";
}
