// File existence, the executable's path, and copying a folder's files.
#include "platform/FileOperations.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "PlatformTestSupport.h"

using platformtest::ReadFile;
using platformtest::TempFolder;
using platformtest::WriteFile;

namespace fs = std::filesystem;

TEST(FileOperations, PathFileExists)
{
    TempFolder temp;
    const std::string file = WriteFile(temp.File("Cycling/Tests.ini"), "[General]\n");
    fs::create_symlink(file, temp.File("link"));
    fs::create_symlink(temp.File("nothing"), temp.File("dangling"));
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {file, true},
        {temp.File("Cycling"), true},
        {temp.File("link"), true},
        {temp.File("dangling"), false},
        {temp.File("missing.ini"), false},
        {temp.File("Cycling/Tests.ini/below"), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathFileExistsA(c.path.c_str()), c.exists) << c.path;
    EXPECT_FALSE(PathFileExistsA(nullptr));
}

TEST(FileOperations, ModuleFileName)
{
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    ASSERT_GT(exe.size(), 4u);

    char buffer[4096];
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), exe.size());
    EXPECT_EQ(std::string(buffer), exe);

    // Exactly fitting with its zero; one short of it: cut, terminated, size returned.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(exe.size() + 1)), exe.size());
    EXPECT_EQ(std::string(buffer), exe);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(exe.size())), exe.size());
    EXPECT_EQ(std::string(buffer), exe.substr(0, exe.size() - 1));
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer), exe.substr(0, 4));
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '\0');

    buffer[0] = 'x';
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'x');  // nothing written
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 100), 0u);
    int module = 0;
    EXPECT_EQ(GetModuleFileNameA(&module, buffer, sizeof buffer), 0u);  // only the program itself
}

namespace {

// A viewer folder: two files, a hidden one, and a sub-folder with a file.
class CopyFolder : public ::testing::Test {
protected:
    CopyFolder()
    {
        WriteFile(Source("index.html"), "<html>viewer</html>");
        WriteFile(Source("viewer.js"), "show();");
        WriteFile(Source(".hidden"), "h");
        WriteFile(Source("css/style.css"), "body{}");
    }
    std::string Source(const std::string& name = "") const { return m_temp.File("viewer/" + name); }
    std::string Dest(const std::string& name = "") const { return m_temp.File("package/" + name); }

    void ExpectViewerIn(const std::string& folder) const
    {
        EXPECT_EQ(ReadFile(folder + "/index.html"), "<html>viewer</html>");
        EXPECT_EQ(ReadFile(folder + "/viewer.js"), "show();");
        EXPECT_EQ(ReadFile(folder + "/.hidden"), "h");
        EXPECT_EQ(ReadFile(folder + "/css/style.css"), "body{}");
    }

    TempFolder m_temp;
};

}  // namespace

TEST_F(CopyFolder, CopiesFilesAndSubFoldersReplacingOldOnes)
{
    WriteFile(Dest("layout.sav"), "layout");
    WriteFile(Dest("index.html"), "an older viewer, longer than the new one");
    WriteFile(Dest("css/old.css"), "old");
    ASSERT_TRUE(CopyFolderFiles(Source(), Dest()));
    ExpectViewerIn(Dest());
    EXPECT_EQ(ReadFile(Dest("layout.sav")), "layout");  // other files stay
    EXPECT_EQ(ReadFile(Dest("css/old.css")), "old");
    EXPECT_TRUE(fs::exists(Source("index.html")));  // a copy, not a move

    // A destination that does not exist yet is made, with its parents.
    ASSERT_TRUE(CopyFolderFiles(Source(), m_temp.File("new/deeper/package")));
    ExpectViewerIn(m_temp.File("new/deeper/package"));
    // Trailing separators do not matter.
    ASSERT_TRUE(CopyFolderFiles(Source() + "/", m_temp.File("third") + "/"));
    ExpectViewerIn(m_temp.File("third"));
}

TEST_F(CopyFolder, KeepsPermissions)
{
    ASSERT_EQ(chmod(Source("viewer.js").c_str(), 0750), 0);
    ASSERT_TRUE(CopyFolderFiles(Source(), Dest()));
    struct stat st {};
    ASSERT_EQ(stat(Dest("viewer.js").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(CopyFolder, Refusals)
{
    const std::string file = WriteFile(m_temp.File("plain.txt"), "x");
    const struct {
        std::string source;
        std::string destination;
    } cases[] = {
        {m_temp.File("missing"), Dest()},
        {file, Dest()},            // not a folder
        {Source(), file},          // the destination is a file
        {Source(), file + "/in"},  // below a file
        {"", Dest()},
        {Source(), ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CopyFolderFiles(c.source, c.destination)) << c.source << " -> " << c.destination;
    EXPECT_EQ(ReadFile(file), "x");
}

TEST_F(CopyFolder, EmptySourceAndSameFolder)
{
    fs::create_directories(m_temp.File("empty"));
    EXPECT_TRUE(CopyFolderFiles(m_temp.File("empty"), Dest()));
    EXPECT_TRUE(fs::is_directory(Dest()));
    EXPECT_TRUE(fs::is_empty(Dest()));

    EXPECT_TRUE(CopyFolderFiles(Source(), Source() + "/."));  // onto itself: nothing to do
    ExpectViewerIn(Source());
}

TEST_F(CopyFolder, DestinationInsideTheSourceIsNotCopiedIntoItself)
{
    // Made by the call, below a sub-folder.
    ASSERT_TRUE(CopyFolderFiles(Source(), Source("css/package")));
    ExpectViewerIn(Source("css/package"));
    EXPECT_FALSE(fs::exists(Source("css/package/css/package")));

    // There beforehand, at the top; the earlier package is an ordinary sub-folder now.
    fs::create_directories(Source("package"));
    ASSERT_TRUE(CopyFolderFiles(Source(), Source("package")));
    ExpectViewerIn(Source("package"));
    EXPECT_FALSE(fs::exists(Source("package/package")));
    EXPECT_TRUE(fs::exists(Source("package/css/package/index.html")));
    EXPECT_FALSE(fs::exists(Source("package/css/package/css/package")));
}

TEST_F(CopyFolder, LinksAndSpecialFiles)
{
    const std::string outside = WriteFile(m_temp.File("outside/secret.txt"), "secret");
    fs::create_symlink(outside, Source("linked.txt"));
    fs::create_symlink(m_temp.File("outside"), Source("linked-folder"));
    fs::create_symlink(m_temp.File("nothing"), Source("dangling"));
    ASSERT_EQ(mkfifo(Source("pipe").c_str(), 0600), 0);  // copying it would block for ever

    // The destination holds a link by the name of a source file.
    const std::string victim = WriteFile(m_temp.File("victim.txt"), "keep me");
    fs::create_directories(Dest());
    fs::create_symlink(victim, Dest("viewer.js"));

    ASSERT_TRUE(CopyFolderFiles(Source(), Dest()));
    ExpectViewerIn(Dest());
    EXPECT_EQ(ReadFile(victim), "keep me");  // replaced the link, not written through it
    EXPECT_FALSE(fs::is_symlink(Dest("viewer.js")));
    EXPECT_FALSE(fs::is_symlink(Dest("linked.txt")));  // a file link: copied as the file
    EXPECT_EQ(ReadFile(Dest("linked.txt")), "secret");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dest("linked-folder"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dest("dangling"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dest("pipe"))));
}

TEST_F(CopyFolder, AFailedEntryDoesNotStopTheOthers)
{
    fs::create_directories(Dest("viewer.js"));  // a folder where a file must go
    EXPECT_FALSE(CopyFolderFiles(Source(), Dest()));
    EXPECT_EQ(ReadFile(Dest("index.html")), "<html>viewer</html>");
    EXPECT_EQ(ReadFile(Dest("css/style.css")), "body{}");
    EXPECT_TRUE(fs::is_directory(Dest("viewer.js")));
}
