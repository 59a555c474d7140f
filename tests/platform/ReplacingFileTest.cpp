// Whole-file replacement: the old file survives every failure before the
// rename, a killed writer leaves only a temporary that no listing takes for
// the file, and a commit gives the new contents with the old permissions.
#include "platform/ReplacingFile.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes text as the file's whole contents, truncating anything there before.
void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Entries come in directory order, unsorted; the tests compare against a single name or a count,
// so the order does not matter.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The whole of text as the file at path.
bool Replace(const fs::path& path, const std::string& text)
{
    // If Write fails, Commit is skipped, and the ReplacingFile is destroyed without a commit.
    ReplacingFile file(path.string());
    return file.Write(text) && file.Commit();
}

// Runs body in a child process and returns its exit status (or -signal).
template <typename Body>
int InChild(Body body)
{
    // The body's return value becomes the child's exit code.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit gives its code; a child killed by a signal gives minus the signal number, as
    // in -SIGKILL below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class ReplacingFileTest : public ::testing::Test {
protected:
    // Declared before target so that target's initializer can use folder.Path(); members are built
    // in declaration order.
    platformtest::TempFolder folder;
    fs::path target = fs::path(folder.Path()) / "Layout.sav";
};

TEST_F(ReplacingFileTest, CommitReplacesTheWholeFileAndKeepsItsPermissions)
{
    // The old text is longer than "new", so any old bytes left at the end would show after the
    // commit.
    Put(target, "old contents that are longer than the new ones");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ReplacingFile file(target.string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Write("new"));
    // Write does not touch the target; only Commit changes it.
    EXPECT_EQ(Contents(target), "old contents that are longer than the new ones") << "untouched before the commit";
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // After the commit the folder holds only the file, with no temporary.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Layout.sav"});
}

TEST_F(ReplacingFileTest, DiscardOrDestructionWithoutCommitLeavesTheOldFileAndNoTemporary)
{
    Put(target, "old");
    {
        // Destroyed without a commit: the old file must stay and the temporary must go.
        ReplacingFile file(target.string());
        ASSERT_TRUE(file.Write("half of a new"));
    }
    EXPECT_EQ(Contents(target), "old");
    ReplacingFile file(target.string());
    ASSERT_TRUE(file.Write("more"));
    // After Discard, Commit fails and the old contents stay.
    file.Discard();
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Layout.sav"});
}

TEST_F(ReplacingFileTest, AFullDiskKeepsTheOldFileAndRemovesTheTemporary)
{
    const std::string old(1000, 'o');
    Put(target, old);
    // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
    const int result = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return Replace(target, std::string(100000, 'n')) ? 1 : 0;
    });
    EXPECT_EQ(result, 0) << "the failed write must be reported";
    EXPECT_EQ(Contents(target), old);
    // The failed write removed its temporary.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Layout.sav"});
}

TEST_F(ReplacingFileTest, AWriterKilledMidWriteLeavesTheOldFileAndAnUnlistedTemporaryThatCanBeRemoved)
{
    Put(target, "old");
    // SIGKILL ends the child at once, so no destructor runs and the temporary stays.
    const int result = InChild([&] {
        ReplacingFile file(target.string());
        file.Write("half");
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(result, -SIGKILL);
    EXPECT_EQ(Contents(target), "old");
    const std::vector<std::string> names = Names(folder.Path());
    // One temporary sits beside the file.
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
        if (name == "Layout.sav")
            continue;
        EXPECT_TRUE(IsReplacingTemporaryOf(name, "Layout.sav")) << name;
        // The temporary must not end in ".sav", so a listing by ending does not take it for a
        // layout.
        EXPECT_NE(name.substr(name.size() - 4), ".sav") << "a listing by ending would take it for a layout";
    }
    // Another file's temporary, which must survive the clean-up of Layout.sav's.
    Put(fs::path(folder.Path()) / ".Other.sav.~1", "another file's temporary");
    EXPECT_EQ(RemoveLeftTemporaries(target.string()), 1);
    EXPECT_EQ(Names(folder.Path()).size(), 2u) << "only Layout.sav's temporaries go";
}

TEST_F(ReplacingFileTest, ANewFileIsCreatedAndALinkKeepsPointingAtTheReplacedFile)
{
    // Replacing a file that does not exist creates it.
    EXPECT_TRUE(Replace(target, "first"));
    EXPECT_EQ(Contents(target), "first");
    const fs::path link = fs::path(folder.Path()) / "Link.sav";
    fs::create_symlink(target, link);
    EXPECT_TRUE(Replace(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(Contents(target), "through the link");
}

TEST_F(ReplacingFileTest, ANewFileNeverReplacesOneThatAppearedMeanwhile)
{
    // CommitNew succeeds when no file exists at the target.
    ReplacingFile fresh(target.string());
    ASSERT_TRUE(fresh.Write("new"));
    EXPECT_TRUE(fresh.CommitNew());
    EXPECT_EQ(Contents(target), "new");

    // Another writer creates the file while this one is still writing.
    ReplacingFile late(target.string());
    ASSERT_TRUE(late.Write("late"));
    // The file appears between the write and CommitNew, so CommitNew must fail, leave the other
    // writer's text and remove its own temporary.
    Put(target, "the other writer's");
    EXPECT_FALSE(late.CommitNew());
    EXPECT_EQ(Contents(target), "the other writer's");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Layout.sav"}) << "the temporary is removed";
}

TEST_F(ReplacingFileTest, NothingButARegularFileIsReplaced)
{
    // A fifo and a folder named like layouts, and a path in a missing folder: Replace fails for
    // each, both stay as they were, and the count of 2 shows that no temporary is left.
    const fs::path fifo = fs::path(folder.Path()) / "Fifo.sav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path dir = fs::path(folder.Path()) / "Dir.sav";
    fs::create_directory(dir);
    EXPECT_FALSE(Replace(fifo, "x"));
    EXPECT_FALSE(Replace(dir, "x"));
    EXPECT_FALSE(Replace(fs::path(folder.Path()) / "missing" / "A.sav", "x"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Names(folder.Path()).size(), 2u);
}

TEST_F(ReplacingFileTest, CopyReplacesWholeOrNotAtAll)
{
    // 200000 bytes exceed the child's 65536-byte limit below.
    const fs::path source = fs::path(folder.Path()) / "source.bin";
    Put(source, std::string(200000, 's'));
    Put(target, "old");
    EXPECT_TRUE(CopyFileReplacing(source.string(), target.string()));
    EXPECT_EQ(Contents(target), std::string(200000, 's'));
    // A copy onto itself must keep all 200000 bytes.
    EXPECT_TRUE(CopyFileReplacing(target.string(), target.string())) << "a copy onto itself keeps the file";
    EXPECT_EQ(Contents(target).size(), 200000u);
    Put(target, "old");
    const int result = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        // The 64 KiB limit stops the copy part way, and the old "old" must stay.
        struct rlimit limit = {65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        return CopyFileReplacing(source.string(), target.string()) ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Contents(target), "old");
    // A source that does not exist fails the copy and leaves the target as it was.
    EXPECT_FALSE(CopyFileReplacing((fs::path(folder.Path()) / "none").string(), target.string()));
    EXPECT_EQ(Contents(target), "old");
}

TEST_F(ReplacingFileTest, PermissionsSetBeforeTheWriteHoldForTheTemporaryAndTheFile)
{
    // A new file that only its owner may read, whatever the umask: it is
    // already so while it is being written.
    const mode_t previous = umask(0);
    ReplacingFile file(target.string());
    // SetPermissions before any Write must already create the temporary with mode 0600; it is the
    // only entry in the folder.
    ASSERT_TRUE(file.SetPermissions(0600));
    struct stat status {};
    const std::vector<std::string> names = Names(folder.Path());
    ASSERT_EQ(names.size(), 1u) << "the temporary alone";
    ASSERT_EQ(stat((fs::path(folder.Path()) / names[0]).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_TRUE(file.Write("secret"));
    ASSERT_TRUE(file.Commit());
    umask(previous);
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    // Set over an old file, they win over the old file's.
    Put(target, "old");
    // The old file has 0604, and the 0640 given to SetPermissions must win on commit.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ReplacingFile again(target.string());
    ASSERT_TRUE(again.SetPermissions(0640));
    ASSERT_TRUE(again.Write("new") && again.Commit());
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // A copy takes its source's permissions, over an old file too.
    const fs::path source = fs::path(folder.Path()) / "source.bin";
    Put(source, "copied");
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
    // The copy takes its source's 0440, not the old target's 0640.
    ASSERT_TRUE(CopyFileReplacing(source.string(), target.string()));
    EXPECT_EQ(Contents(target), "copied");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::group_read);
}

// n characters of three bytes each ("ä" is two, "€" three).
std::string Euros(std::size_t n)
{
    // Euros(80) gives 240 bytes, so Euros(80) + ".sav" is a 244-byte name of 84 characters.
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "\xe2\x82\xac";
    return text;
}

TEST_F(ReplacingFileTest, EveryNameWithinTheLimitIsWrittenAndItsLeftTemporaryFound)
{
    // The names that the temporary's mark and suffix would push past the
    // 255 bytes of a file name, and one that is just short enough to be
    // taken whole.
    const std::string names[] = {"Lobby.sav", std::string(220, 'a') + ".sav", Euros(80) + ".sav",
                                 std::string(251, 'b') + ".sav"};
    // The names are 9, 224, 244 and 255 bytes long; 255 is the most a file name may hold, and each
    // temporary must stay within it.
    for (const std::string& name : names) {
        // Each failure in this round is reported with the name's length in bytes.
        SCOPED_TRACE(name.size());
        const fs::path path = fs::path(folder.Path()) / name;
        Put(path, "old");
        ReplacingFile file(path.string());
        // Error() holds a system error number, shown as its strerror text.
        ASSERT_TRUE(file.IsOpen()) << std::strerror(file.Error());
        ASSERT_TRUE(file.Write("new"));
        ASSERT_TRUE(file.Commit()) << std::strerror(file.Error());
        EXPECT_EQ(Contents(path), "new");
        // "copy" replaces the first four bytes, so the copy's name has the same length:
        // "Lobby.sav" gives "copyy.sav".
        EXPECT_TRUE(CopyFileReplacing(path.string(), (fs::path(folder.Path()) / ("copy" + name.substr(4))).string()));

        // A writer killed before its commit leaves a temporary that the
        // clean-up knows as this file's.
        ASSERT_EQ(InChild([&] {
                      ReplacingFile killed(path.string());
                      killed.Write("half");
                      raise(SIGKILL);
                      return 0;
                  }),
                  -SIGKILL);
        // Every entry in the folder is checked, so exactly one of them must be taken for a
        // temporary of name.
        std::vector<std::string> left;
        for (const std::string& entry : Names(folder.Path()))
            if (IsReplacingTemporaryOf(entry, name))
                left.push_back(entry);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_LE(left[0].size(), 255u);
        // The clean-up removes that one temporary.
        EXPECT_EQ(RemoveLeftTemporaries(path.string()), 1);
        // The folder is emptied and made again, so each name starts with no entries.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
    }
    // Two long names alike in their first 200 bytes keep their temporaries apart.
    const std::string a = std::string(230, 'c') + "a.sav";
    // a and b are 235 bytes each and the same in their first 230 bytes.
    const std::string b = std::string(230, 'c') + "b.sav";
    // Opening already creates a's temporary, though a itself does not exist.
    ReplacingFile writingA((fs::path(folder.Path()) / a).string());
    ASSERT_TRUE(writingA.IsOpen());
    // Clean-up for b removes nothing, so a's live temporary stays the only entry.
    EXPECT_EQ(RemoveLeftTemporaries((fs::path(folder.Path()) / b).string()), 0);
    EXPECT_EQ(Names(folder.Path()).size(), 1u);
}

TEST_F(ReplacingFileTest, AFailureTellsTheSystemsReason)
{
    // 252 + 4 makes 256 bytes, one past the 255-byte limit, so the constructor fails with
    // ENAMETOOLONG.
    ReplacingFile tooLong((fs::path(folder.Path()) / (std::string(252, 'x') + ".sav")).string());
    EXPECT_FALSE(tooLong.IsOpen());
    EXPECT_EQ(tooLong.Error(), ENAMETOOLONG);
    ReplacingFile nowhere((fs::path(folder.Path()) / "missing" / "Layout.sav").string());
    EXPECT_EQ(nowhere.Error(), ENOENT);
    // The folder itself as the target gives EISDIR.
    EXPECT_EQ(ReplacingFile(folder.Path()).Error(), EISDIR);

    // The child returns the failed commit's error number as its exit code, which is expected to be
    // EFBIG.
    const int full = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        ReplacingFile file(target.string());
        file.Write(std::string(100000, 'n'));
        return file.Commit() ? 0 : file.Error();
    });
    EXPECT_EQ(full, EFBIG);

    // CopyFailure tells whether reading the source failed (reading true) and gives the system's
    // error number.
    CopyFailure failure;
    EXPECT_FALSE(CopyFileReplacing((fs::path(folder.Path()) / "absent").string(), target.string(), &failure));
    EXPECT_TRUE(failure.reading);
    EXPECT_EQ(failure.error, ENOENT);
    Put(target, "source");
    // The source exists now, but the destination folder does not, so the failure is on the writing
    // side and is ENOENT.
    EXPECT_FALSE(CopyFileReplacing(target.string(), (fs::path(folder.Path()) / "missing" / "copy").string(), &failure));
    EXPECT_FALSE(failure.reading);
    EXPECT_EQ(failure.error, ENOENT);
}

}  // namespace
