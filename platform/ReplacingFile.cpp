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
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// ".<name>.~<suffix>": hidden, and the suffix keeps the target's ending off
// the end of the name.
const char kTemporaryMark[] = ".~";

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
    if (stat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return;
    const std::string name = fs::path(m_target).filename().string();
    if (name.empty())
        return;
    const std::string stem = FolderOf(m_target) + "/." + name + kTemporaryMark;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = stem + UniqueSuffix();
        m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        m_temporary.clear();
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Write(const char* data, std::size_t size)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (size > 0 && !WriteAll(m_fd, data, size))
        m_failed = true;
    return !m_failed;
}

bool ReplacingFile::SetPermissions(unsigned mode)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (fchmod(m_fd, static_cast<mode_t>(mode & 07777)) != 0)
        m_failed = true;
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
    struct stat old;
    if (ok && !m_permissionsSet && stat(m_target.c_str(), &old) == 0)
        ok = fchmod(m_fd, old.st_mode & 07777) == 0;
    ok = ok && fsync(m_fd) == 0;
    ok = close(m_fd) == 0 && ok;
    m_fd = -1;
    ok = ok && (replace ? rename(m_temporary.c_str(), m_target.c_str()) == 0 : RenameNoReplace(m_temporary, m_target));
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

bool CopyFileReplacing(const std::string& source, const std::string& target)
{
    std::error_code error;
    if (fs::equivalent(source, target, error))
        return true;
    // Without blocking, so that a FIFO at the source fails at once.
    const int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat status;
    bool ok = fstat(in, &status) == 0 && S_ISREG(status.st_mode);
    ReplacingFile file(target);
    ok = ok && file.SetPermissions(status.st_mode & 0777);
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = file.Write(buffer, static_cast<std::size_t>(n));
    }
    close(in);
    return ok && file.Commit();
}

bool IsReplacingTemporaryOf(const std::string& fileName, const std::string& targetName)
{
    const std::string stem = "." + targetName + kTemporaryMark;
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
