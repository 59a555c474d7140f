/*
 * Writes an executable shell script named xdg-open that appends each of its arguments as its own
 * line to the record file. It then puts the script's folder first in PATH through the guard, so
 * PATH reverts when the guard restores.
 */
#include "FakeOpener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

void PutFakeOpenerFirst(EnvironmentGuard& environment, const std::string& folder, const std::string& record)
{
    std::filesystem::create_directories(folder);
    const std::string script = folder + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << record << "'\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // When PATH is unset, /usr/bin:/bin follows the folder.
    environment.Set("PATH", folder + ":" + (path ? path : "/usr/bin:/bin"));
}
