#pragma once
// Dynamic loading. "ksvvwd.dll" is looked for as libksvvwd.so: the path in
// PANOPLY_VWAPI_LIBRARY when set, then the executable's folder, then ../lib/
// beside it, then the system's search path. Other names ending in ".dll" map
// to "lib<name>.so" the same way; names with a '/' are opened as they stand.
#include <string>
#include <vector>
#include "WinTypes.h"

HMODULE LoadLibraryA(const char* name);
void* GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

// The paths LoadLibraryA tries for a name, in order ("" stands for nothing).
std::vector<std::string> LibraryCandidates(const char* name);
// The running executable's full path, from /proc/self/exe; "" when unknown.
std::string ExecutablePath();
// Its folder, without a trailing '/'.
std::string ExecutableFolder();
