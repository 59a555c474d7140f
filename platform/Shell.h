#pragma once
// Starting other programs, and the shell's "open" (xdg-open).
//
// Programs are started with posix_spawnp, never through a shell: each
// argument reaches the program as it stands. The caller does not wait; the
// finished child is reaped in the background, so no zombie stays. The child
// gets /dev/null as standard input, no other descriptor of this process beyond
// standard output and error, default signal handling, and a session of its own.
#include <string>
#include <vector>

// Starts argv[0] (looked up in PATH when it has no '/') with the arguments
// argv[1...]. true when the program was started; false for an empty argv or
// program name, or when it cannot be run (not found, not executable).
bool StartProgram(const std::vector<std::string>& argv);

// The argument xdg-open gets for a target: the target as it stands, except
// that a target beginning with '-' is a relative path and gets "./" in front,
// so that it is never read as an option. "" for an empty target.
std::string ShellOpenArgument(const std::string& target);

// Asks the desktop to open a file, folder or URL with its usual application
// ("xdg-open target"). true when xdg-open was started; false for an empty
// target or when xdg-open cannot be run. Whether the desktop then finds an
// application is not reported.
bool ShellExecuteOpen(const std::string& target);
