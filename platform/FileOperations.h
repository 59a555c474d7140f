#pragma once
// File operations of the Windows shell and of the process, on std::filesystem.
#include <string>
#include <vector>
#include "WinTypes.h"

// true when a file or folder exists at path (a symbolic link counts by its
// target). false for a null or empty path.
bool PathFileExistsA(const char* path);

// The executable's full path (from /proc/self/exe) into buffer; only the
// running program (module null) is known. Returns the length written without
// the terminating zero, or, when the path does not fit, writes as much of it
// as fits without cutting a UTF-8 character, terminates it and returns size.
// 0 when module is not null, buffer is null, size is 0 or the path is unknown.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// Copies everything in sourceFolder into destinationFolder, which is created
// when missing: every regular file with its permissions (a symbolic link to a
// file is copied as the file), and every sub-folder with its contents,
// replacing files of the same names. Each file is replaced whole or not at
// all: a copy cut short keeps the old file. Symbolic links to folders and
// special files (pipes, devices, sockets) are left out. When the destination
// lies inside the source it is not copied into itself; when both are the same
// folder nothing is done. Entries of the source folder itself named in
// leaveOut are not copied (nor what a folder of that name holds). true when
// every entry was copied; false when the source is not a folder, the
// destination cannot be made, or any entry failed (the others are still
// copied).
bool CopyFolderFiles(const std::string& sourceFolder, const std::string& destinationFolder,
                     const std::vector<std::string>& leaveOut = {});
