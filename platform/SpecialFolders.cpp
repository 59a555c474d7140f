// XDG base folders (see SpecialFolders.h).
#include "SpecialFolders.h"

#include <cstdlib>
#include <string>

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    // Stops at one character, so "/" stays "/" while "/home/a//" becomes "/home/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The variable's value when it is an absolute path, else "".
std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and a relative value both give "".
    if (!value || value[0] != '/')
        return std::string();
    return WithoutTrailingSlashes(value);
}

// $<variable>, else $HOME/<fallback>, else "".
bool BaseFolder(const char* variable, const char* fallback, std::string& path)
{
    path = AbsoluteVariable(variable);
    if (path.empty()) {
        const std::string home = AbsoluteVariable("HOME");
        if (!home.empty())
            path = (home == "/" ? std::string() : home) + "/" + fallback;
    }
    return !path.empty();
}

}  // namespace

bool GetCommonAppDataFolder(std::string& path) { return BaseFolder("XDG_DATA_HOME", ".local/share", path); }

bool GetUserConfigFolder(std::string& path) { return BaseFolder("XDG_CONFIG_HOME", ".config", path); }

std::string GetMachineConfigFolder()
{
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
        const std::string list(dirs);
        std::size_t start = 0;
        // Using <= also checks the entry after a trailing ':'; empty and relative entries are
        // skipped, so "rel::/opt/xdg/" gives "/opt/xdg".
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            const std::string entry = list.substr(start, end - start);
            if (!entry.empty() && entry[0] == '/')
                return WithoutTrailingSlashes(entry);
            start = end + 1;
        }
    }
    // Used when the variable is unset or holds no absolute entry.
    return "/etc/xdg";
}
