// Shutdown and restart through a command (see Shutdown.h).
#include "Shutdown.h"

#include <cstdlib>

#include "Shell.h"

std::vector<std::string> ShutdownCommandLine(DWORD flags, const char* configuredCommand)
{
    // Combined flags, such as EWX_SHUTDOWN | EWX_REBOOT (3), match neither value and give an empty
    // command.
    if (flags != EWX_SHUTDOWN && flags != EWX_REBOOT)
        return {};
    const bool restart = flags == EWX_REBOOT;
    if (configuredCommand) {
        // A variable that is set but empty yields no command, and does not fall back to systemctl.
        if (!*configuredCommand)
            return {};
        return {configuredCommand, restart ? "restart" : "shutdown"};
    }
    return {"systemctl", restart ? "reboot" : "poweroff"};
}

bool ExitWindowsEx(DWORD flags)
{
    // The variable is read again at each call.
    const std::vector<std::string> command = ShutdownCommandLine(flags, std::getenv("PANOPLY_SHUTDOWN_COMMAND"));
    return !command.empty() && StartProgram(command);
}
