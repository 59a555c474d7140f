#pragma once
// The cycle mode ("/cycle"): one test section of the cycle file per tick of
// the cycle timer. The main window owns the mode and forwards the timer's ticks.
#include <cstdint>
#include <functional>
#include <string>

class wxTimer;

// The cycle timer, owned by the main window: made by the command line for the
// mode, null otherwise. The mode reads it afresh after each of its boxes: the
// tray's exit may have released it meanwhile.
extern wxTimer* g_cycleTimer;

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

class CycleMode {
public:
    // camerasAttached: an entry attached a camera, so the main window refreshes
    // its camera inputs and its input list.
    explicit CycleMode(std::function<void()> camerasAttached);

    // One tick of the cycle timer: the next section, and the period from its end.
    void Tick();
    // Runs one section of the file: attaches its cameras; the first run opens
    // a window per entry, later runs apply the streams and wait after each entry.
    void RunTest(const std::string& path, const std::string& section);

private:
    std::function<void()> m_camerasAttached;
};
