#pragma once
// The cycle mode ("/cycle"): one test section of the cycle file per tick of
// the cycle timer, driven by tsFrame::OnCycleTimer and tsFrame::RunCycleTest.
#include <cstdint>
#include <string>

// State of the mode, GUI thread only.
extern std::int32_t g_cycleSection;  // number of the section run last
extern bool g_cyclePlaceMessage;     // the placement message is still to be shown
extern bool g_cycleFirstPass;        // the next run is the first: it opens the windows
// Back to the start values (tests).
void ResetCycleState();

// What the mode takes from the process; tests replace them.
struct CycleEnvironment {
    std::string (*filePath)();       // the cycle file: beside the executable
    void (*sleep)(std::int32_t ms);  // the wait after an entry: blocks the GUI thread
};
extern CycleEnvironment g_cycleEnvironment;
CycleEnvironment DefaultCycleEnvironment();

// The texts of the mode's two message boxes.
extern const char* const kCycleFileMissingCaption;
extern const char* const kCyclePlaceText;
extern const char* const kCyclePlaceCaption;
