// Whole-file replacement by temporary file and rename (see ReplacingFile.h).
#include "ReplacingFile.h"

#include "FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// ".<name>.~<suffix>": hidden, and the suffix keeps the target's ending off
// the end of the name.
const char kTemporaryMark[] = ".~";

// A file name holds at most this many bytes; the longest suffix has 25.
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kSuffixRoom = 32;
// A name too long to take whole is cut to this many bytes and followed by a
// digest of the whole, so the temporaries of two long names never match.
constexpr std::size_t kCutName = 200;

// FNV-1a: the same digest in every run, so a later run still knows the
// temporaries an earlier one left.
std::uint64_t NameDigest(const std::string& name)
{
    std::uint64_t digest = 1469598103934665603ull;
    for (const unsigned char c : name) {
        digest ^= c;
        digest *= 1099511628211ull;
    }
    return digest;
}

// What every temporary name of the target name begins with: within the
// limit whatever the target's length, a long name cut between characters.
std::string TemporaryStem(const std::string& targetName)
{
    if (1 + targetName.size() + sizeof kTemporaryMark - 1 + kSuffixRoom <= kNameLimit)
        return "." + targetName + kTemporaryMark;
    std::size_t length = kCutName;
    while (length > 0 && (static_cast<unsigned char>(targetName[length]) & 0xC0) == 0x80)
        --length;
    char digest[24];
    std::snprintf(digest, sizeof digest, "~%016llx", static_cast<unsigned long long>(NameDigest(targetName)));
    return "." + targetName.substr(0, length) + digest + kTemporaryMark;
}

std::string FolderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string UniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%u-%llx", static_cast<long>(getpid()), counter++,
                  static_cast<unsigned long long>(now) & 0xffffffu);
    return text;
}

// The path whose file a write of path really replaces: the end of a chain of
// symbolic links, or path itself.
std::string ResolvedTarget(const std::string& path)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path resolved = fs::weakly_canonical(path, error);
        if (!error)
            return resolved.string();
    }
    return path;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// rename that fails when something is at to already.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without the flag: a second link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target) : m_target(ResolvedTarget(target))
{
    struct stat existing;
    if (stat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        m_error = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
        return;
    }
    const std::string name = fs::path(m_target).filename().string();
    if (name.empty()) {
        m_error = EISDIR;
        return;
    }
    // A target whose own name is too long is refused before a temporary
    // that could never be renamed to it is written.
    if (name.size() > kNameLimit) {
        m_error = ENAMETOOLONG;
        return;
    }
    const std::string stem = FolderOf(m_target) + "/" + TemporaryStem(name);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = stem + UniqueSuffix();
        m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = errno;
        m_temporary.clear();
    }
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Write(const char* data, std::size_t size)
{
    if (m_fd < 0 || m_failed)
        return false;
    errno = 0;
    if (size > 0 && !WriteAll(m_fd, data, size))
        Fail(errno != 0 ? errno : ENOSPC);  // a write of nothing: the disk is full
    return !m_failed;
}

void ReplacingFile::Fail(int error)
{
    if (!m_failed && m_error == 0)
        m_error = error;
    m_failed = true;
}

bool ReplacingFile::SetPermissions(unsigned mode)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (fchmod(m_fd, static_cast<mode_t>(mode & 07777)) != 0)
        Fail(errno);
    m_permissionsSet = !m_failed;
    return !m_failed;
}

bool ReplacingFile::Commit() { return Finish(true); }

bool ReplacingFile::CommitNew() { return Finish(false); }

bool ReplacingFile::Finish(bool replace)
{
    if (m_fd < 0)
        return false;
    bool ok = !m_failed;
    // The first step that fails gives the reason.
    auto step = [this, &ok](bool done) {
        if (ok && !done)
            m_error = errno;
        ok = ok && done;
    };
    struct stat old;
    if (ok && !m_permissionsSet && stat(m_target.c_str(), &old) == 0)
        step(fchmod(m_fd, old.st_mode & 07777) == 0);
    if (ok)
        step(fsync(m_fd) == 0);
    step(close(m_fd) == 0);
    m_fd = -1;
    if (ok)
        step(replace ? rename(m_temporary.c_str(), m_target.c_str()) == 0 : RenameNoReplace(m_temporary, m_target));
    if (!ok) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

void ReplacingFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool CopyFileReplacing(const std::string& source, const std::string& target, CopyFailure* failure)
{
    CopyFailure unused;
    CopyFailure& why = failure ? *failure : unused;
    why = CopyFailure();
    auto failed = [&why](bool reading, int error) {
        why.reading = reading;
        why.error = error;
        return false;
    };
    std::error_code error;
    if (fs::equivalent(source, target, error))
        return true;
    // Without blocking, so that a FIFO at the source fails at once.
    const int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return failed(true, errno);
    struct stat status;
    const bool known = fstat(in, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        const int reason = !known ? errno : S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(in);
        return failed(true, reason);
    }
    ReplacingFile file(target);
    bool ok = file.SetPermissions(status.st_mode & 0777);
    int readError = 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            readError = n == 0 ? 0 : errno;
            break;
        }
        ok = file.Write(buffer, static_cast<std::size_t>(n));
    }
    close(in);
    if (readError != 0)
        return failed(true, readError);
    if (!ok || !file.Commit())
        return failed(false, file.Error() != 0 ? file.Error() : EIO);
    return true;
}

bool IsReplacingTemporaryOf(const std::string& fileName, const std::string& targetName)
{
    const std::string stem = TemporaryStem(targetName);
    return !targetName.empty() && fileName.size() > stem.size() && fileName.compare(0, stem.size(), stem) == 0;
}

int RemoveLeftTemporaries(const std::string& target)
{
    const std::string resolved = ResolvedTarget(target);
    const std::string folder = FolderOf(resolved);
    const std::string name = fs::path(resolved).filename().string();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        if (IsReplacingTemporaryOf(entry->d_name, name) && unlink((folder + "/" + entry->d_name).c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}
