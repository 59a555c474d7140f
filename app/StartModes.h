#pragma once
// The modes the command line starts the program in: their flags, periods and
// counts, set once at start-up.
#include <cstdint>

struct CommandLine;

// g_testMode, g_testMove and g_cycleMode: wall/WallState.h; g_testPeriod: app/tsFrame.h.
// The shutdown test modes; at most one is on.
extern bool g_testShutdown;
extern bool g_testRestart;
extern bool g_testMixed;
// Loads before the shutdown or restart request of each shutdown mode.
extern std::int32_t g_shutdownAfter;
extern std::int32_t g_restartAfter;
extern std::int32_t g_mixedAfter;

// Acts on the command line once the user interface is complete: opens the
// frame-rate log, sets the mode's flags and timers, restores the "/load"
// layout. true when the main window is to be shown (fading in); it stays
// hidden otherwise.
bool ApplyCommandLine(const CommandLine& line);
// Puts every mode flag, period and count back to its start value (tests start
// the program several times in one process).
void ResetStartModes();
