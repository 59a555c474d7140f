#pragma once
// The unattended layout tests: the saved layouts loaded one after the other,
// for a number of passes or forever, and in the shutdown modes a shutdown or
// restart request after a number of loads. Driven by tsFrame::OnTestTimer.
#include <cstdint>
#include <string>
#include <vector>

// Test ticks counted so far by each shutdown mode.
extern std::int32_t g_shutdownTicks;
extern std::int32_t g_restartTicks;
extern std::int32_t g_mixedTicks;
void ResetLayoutTestCounters();

// The next layout file of the test, "" when there is none and the test ends.
// files: the folder's layout files in name order, as the layout list sorts
// them. opening: the first tick, which takes the first file. Otherwise the
// file after last; after the last file a pass is complete (passCounter goes
// up) and, unless passCount (0: endless) passes are done, the first file
// comes again. Files added or removed meanwhile are met in their place.
std::string NextTestLayout(const std::vector<std::string>& files, bool opening, const std::string& last,
                           std::uint32_t passCount, std::uint32_t& passCounter);

// The line "log.txt" gets for a shutdown (true) or restart request.
std::string ShutdownLogLine(const std::string& when, bool shutdown);
