// File operations (see FileOperations.h).
#include "FileOperations.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DynamicLibrary.h"
#include "ReplacingFile.h"

namespace fs = std::filesystem;

bool PathFileExistsA(const char* path)
{
    if (!path || !*path)
        return false;
    std::error_code ec;
    return fs::exists(path, ec);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size)
{
    if (module || !buffer || size == 0)
        return 0;
    const std::string path = ExecutablePath();
    if (path.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::size_t length = size - 1;
    // Never end inside a multi-byte character: back off over continuation bytes.
    while (length > 0 && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return size;
}

namespace {

struct Entry {
    fs::path relative;
    bool folder;
};

// The entries to copy, listed before anything is written so that the copy
// never meets its own output. A folder equivalent to skip is not entered, and
// entries of source itself named in leaveOut are left out.
bool ListEntries(const fs::path& source, const fs::path& skip, const std::vector<std::string>& leaveOut,
                 std::vector<Entry>& entries)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(source, ec);
    if (ec)
        return false;
    bool complete = true;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::directory_entry& entry = *it;
        if (it.depth() == 0 &&
            std::find(leaveOut.begin(), leaveOut.end(), entry.path().filename().string()) != leaveOut.end()) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code kindError;
        const bool link = fs::is_symlink(entry.symlink_status(kindError));
        const fs::file_status target = entry.status(kindError);  // through a link
        if (kindError) {
            if (!link)
                complete = false;  // unreadable; a dangling link just has nothing to copy
            continue;
        }
        if (fs::is_directory(target)) {
            if (link || fs::equivalent(entry.path(), skip, kindError)) {
                it.disable_recursion_pending();
                continue;
            }
            entries.push_back({entry.path().lexically_relative(source), true});
        } else if (fs::is_regular_file(target)) {
            entries.push_back({entry.path().lexically_relative(source), false});
        }
    }
    return !ec && complete;
}

}  // namespace

bool CopyFolderFiles(const std::string& sourceFolder, const std::string& destinationFolder,
                     const std::vector<std::string>& leaveOut)
{
    std::error_code ec;
    if (sourceFolder.empty() || destinationFolder.empty() || !fs::is_directory(sourceFolder, ec))
        return false;
    const fs::path source(sourceFolder);
    const fs::path destination(destinationFolder);
    fs::create_directories(destination, ec);
    if (ec || !fs::is_directory(destination, ec))
        return false;
    if (fs::equivalent(source, destination, ec))
        return true;  // the files are already there

    std::vector<Entry> entries;
    bool ok = ListEntries(source, destination, leaveOut, entries);
    for (const Entry& entry : entries) {
        const fs::path target = destination / entry.relative;
        std::error_code copyError;
        if (entry.folder) {
            fs::create_directories(target, copyError);
            if (!copyError && !fs::is_directory(target, copyError))
                copyError = std::make_error_code(std::errc::not_a_directory);
        } else {
            // A link in the destination is replaced, never written through.
            if (fs::is_symlink(fs::symlink_status(target, copyError)))
                fs::remove(target, copyError);
            else
                copyError.clear();  // usually: no such file yet
            // Whole or not at all: a copy cut short keeps the old file.
            if (!copyError && !CopyFileReplacing((source / entry.relative).string(), target.string()))
                copyError = std::make_error_code(std::errc::io_error);
        }
        if (copyError)
            ok = false;
    }
    return ok;
}
