#pragma once
// Shutting the machine down or restarting it.
//
// ExitWindowsEx runs "$PANOPLY_SHUTDOWN_COMMAND shutdown" or "... restart" when
// the variable is set, else "systemctl poweroff" or "systemctl reboot". The
// variable's whole value is the program (a path, or a name looked up in PATH);
// it is not split into words and no shell runs it. Set but empty, nothing is
// run: an emptied variable never turns into a real power-off.
#include <string>
#include <vector>
#include "WinTypes.h"

constexpr DWORD EWX_SHUTDOWN = 0x1;
constexpr DWORD EWX_REBOOT = 0x2;

// The command for flags, given the variable's value (null when it is not
// set): empty when flags are not exactly EWX_SHUTDOWN or EWX_REBOOT, or when
// the value is set but empty. Runs nothing.
std::vector<std::string> ShutdownCommandLine(DWORD flags, const char* configuredCommand);

// Starts the command for flags (ShutdownCommandLine with the variable as it is
// now) without waiting for it. true when it was started.
bool ExitWindowsEx(DWORD flags);
