#pragma once
// The unattended layout tests: the saved layouts loaded one after the other,
// for a number of passes or forever, and in the shutdown modes a shutdown or
// restart request after a number of loads. The main window owns the test and
// forwards the test timer's ticks to it.
#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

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

// A shutdown test mode of the command line: whether it is on, and the test
// ticks before its request.
struct ShutdownTestMode {
    bool on;
    std::int32_t after;
};
struct ShutdownTestModes {
    ShutdownTestMode shutdown;
    ShutdownTestMode restart;
    ShutdownTestMode mixed;
};

// What the test takes from the program above it; the main window provides it.
class LayoutTestHost {
public:
    virtual ~LayoutTestHost() = default;
    // Gets the load of each layout, and closes when the test ends.
    virtual wxWindow* MainWindow() = 0;
    virtual wxFileName LayoutsDir() const = 0;
    // Where "log.txt" is.
    virtual wxFileName DataDir() const = 0;
    // At most one is on; read at every tick.
    virtual ShutdownTestModes ShutdownModes() const = 0;
};

class LayoutTest {
public:
    explicit LayoutTest(std::unique_ptr<LayoutTestHost> host);

    // One tick of the test timer: the next layout, or the end of the test;
    // then the shutdown step of the mode that is on.
    void Tick();

    // Passes after which the test ends ("/nbpass"); 0 runs for ever.
    void SetPassCount(std::uint32_t count) { m_passCount = count; }
    std::uint32_t PassCount() const { return m_passCount; }
    // Passes completed so far.
    std::uint32_t PassCounter() const { return m_passCounter; }

private:
    std::unique_ptr<LayoutTestHost> m_host;
    wxDir m_testLayoutDir;         // opened at the first tick, kept open for the run
    std::string m_testLayoutName;  // the file the test loaded last
    std::uint32_t m_passCount;
    std::uint32_t m_passCounter;
};
