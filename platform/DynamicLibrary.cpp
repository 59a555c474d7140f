// Dynamic loading on dlopen (see DynamicLibrary.h).
//
// Candidates for a name, in order:
//  - a name with a '/': the name as it stands, nothing else;
//  - "ksvvwd.dll" (any case; also "ksvvwd" without extension, which Windows
//    reads as "ksvvwd.dll"): $PANOPLY_VWAPI_LIBRARY when set and non-empty,
//    <exe folder>/libksvvwd.so, <exe folder>/../lib/libksvvwd.so, "libksvvwd.so";
//  - another "X.dll" (or "X" without any extension): <exe folder>/libX.so,
//    <exe folder>/../lib/libX.so, "libX.so";
//  - any other name ("libm.so.6"): the same three places with the name as it stands.
// LoadLibraryA opens the first candidate that exists as a file; when none
// does, the last one (a bare name) through the system's search path. A
// candidate that exists but fails to load ends the search: a broken library
// is never silently replaced by another one further down the list.
#include "DynamicLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);  // follows symbolic links
}

}  // namespace

std::string ExecutablePath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutableFolder()
{
    const std::string exe = ExecutablePath();
    if (exe.empty())
        return std::string();
    std::string folder = std::filesystem::path(exe).parent_path().string();
    if (folder.empty())
        return std::string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::vector<std::string> LibraryCandidates(const char* name)
{
    std::vector<std::string> out;
    if (!name || !*name)
        return out;
    const std::string given(name);
    if (given.find('/') != std::string::npos) {
        out.push_back(given);
        return out;
    }

    std::string file;  // the file name looked for in each folder
    bool isWall = false;
    const std::string lower = Lower(given);
    if (EndsWith(lower, ".dll")) {
        const std::string base = given.substr(0, given.size() - 4);
        isWall = Lower(base) == "ksvvwd";
        file = "lib" + (isWall ? std::string("ksvvwd") : base) + ".so";
    } else if (given.find('.') == std::string::npos) {
        isWall = lower == "ksvvwd";
        file = "lib" + (isWall ? std::string("ksvvwd") : given) + ".so";
    } else {
        file = given;
    }

    if (isWall) {
        const char* env = std::getenv("PANOPLY_VWAPI_LIBRARY");
        if (env && *env)
            out.push_back(env);
    }
    const std::string folder = ExecutableFolder();
    if (!folder.empty()) {
        const std::string prefix = folder == "/" ? std::string() : folder;
        out.push_back(prefix + "/" + file);
        out.push_back(prefix + "/../lib/" + file);
    }
    out.push_back(file);
    return out;
}

HMODULE LoadLibraryA(const char* name)
{
    const std::vector<std::string> candidates = LibraryCandidates(name);
    if (candidates.empty())
        return nullptr;
    for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
        if (!IsFile(candidates[i]))
            continue;
        // A relative path found as a file is opened as that file, not searched for.
        std::string path = candidates[i];
        if (path.find('/') == std::string::npos)
            path = "./" + path;
        return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // The last candidate: a path with a '/' as it stands, or a bare name through
    // the system's search path (LD_LIBRARY_PATH, the cache, the default folders).
    return dlopen(candidates.back().c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !name)
        return nullptr;
    return dlsym(module, name);
}

bool FreeLibrary(HMODULE module)
{
    if (!module)
        return false;
    return dlclose(module) == 0;
}
