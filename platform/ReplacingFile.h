#pragma once
// A file that replaces another only when it is whole: it is written under a
// temporary name in the target's own folder, flushed to the disk and renamed
// over the target by Commit. Until then, and whenever a step fails, the
// target stays exactly as it was; a temporary name never ends in the target's
// own ending, so folder listings that match endings never see one, and it
// stays within the file-name limit however long the target's name is. A
// ReplacingFile that is destroyed without a successful Commit removes its
// temporary file.
#include <cstddef>
#include <string>

class ReplacingFile {
public:
    // Opens the temporary file for target. A symbolic link at target is
    // followed (its final file is replaced, the link stays). Fails (IsOpen
    // false) when the folder cannot be written or something other than a
    // regular file (a folder, a FIFO, a device) is at target.
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends size bytes; false (and the file is spoilt: Commit fails) on a
    // failed or short write, a full disk or a file-size limit.
    bool Write(const char* data, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Gives the new file these permission bits (not reduced by the umask) in
    // place of the old file's; set at once, before anything is written, so
    // the temporary file is never more open than the file will be. false
    // (and the file is spoilt) when they cannot be set.
    bool SetPermissions(unsigned mode);
    // Flushes the file, renames it over the target and flushes the folder.
    // The new file keeps the permissions of the file it replaces (a new one
    // gets 0666 less the umask). false when anything failed: the target is
    // untouched and the temporary file removed.
    bool Commit();
    // Commit for a file that must not replace one: the rename fails (false,
    // the temporary removed) when a file has appeared at the target meanwhile.
    bool CommitNew();
    // Drops what was written: the temporary file is removed, the target kept.
    void Discard();
    // The system's error number of the first step that failed (opening,
    // writing, flushing, renaming); 0 while none has.
    int Error() const { return m_error; }

private:
    bool Finish(bool replace);
    void Fail(int error);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
    bool m_permissionsSet = false;
    int m_error = 0;
};

// Why a copy failed: the source could not be read (reading), or else the
// target not written; error is the system's error number.
struct CopyFailure {
    bool reading = false;
    int error = 0;
};

// A copy of the regular file source as the file at target, through a
// ReplacingFile: a failure part way leaves the old target whole. The copy
// takes the source's permissions (rwx bits), as a copy of a file does. A
// source that is the target itself is left alone (true). failure (when
// given) says why a copy failed.
bool CopyFileReplacing(const std::string& source, const std::string& target, CopyFailure* failure = nullptr);

// true when fileName is the temporary name of some ReplacingFile of target
// name targetName (both file names without a folder).
bool IsReplacingTemporaryOf(const std::string& fileName, const std::string& targetName);

// Removes, from target's folder, the temporary files that writers of target
// left behind when they were killed before their Commit or Discard. Call it
// only while no other writer of target can be at work (at start-up, under the
// target's lock). Returns how many were removed.
int RemoveLeftTemporaries(const std::string& target);
