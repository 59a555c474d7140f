#pragma once
// Loads the simulated wall the way the program does (LoadVWAPI), with the
// environment a test asks for, in a temporary folder of its own; unloads it
// and restores the environment when it goes. One at a time per process.
#include <string>
#include <vector>

#include "CallLogReader.h"
#include "EnvironmentGuard.h"
#include "TempDir.h"
#include "WallSimClient.h"
#include "wallapi/VwApiLoader.h"

// tests/walls/<name> in the source tree.
std::string TestWallPath(const std::string& name);
// <build>/lib/lib<name>.so, e.g. WallLibraryPath("ksvvwd_nofree").
std::string WallLibraryPath(const std::string& name);

class SimulatedWall {
public:
    struct Options {
        std::string config;    // WALLSIM_CONFIG; empty: the default wall
        bool log = true;       // WALLSIM_LOG in the temporary folder
        bool control = false;  // WALLSIM_CONTROL (a FIFO) in the temporary folder
        std::string library;   // PANOPLY_VWAPI_LIBRARY; empty: the loader's own search
    };

    SimulatedWall();
    explicit SimulatedWall(const Options& options);
    ~SimulatedWall();
    SimulatedWall(const SimulatedWall&) = delete;
    SimulatedWall& operator=(const SimulatedWall&) = delete;

    // LoadVWAPI succeeded and every wallsim_* function was found.
    bool Loaded() const { return m_loaded; }
    const std::string& Error() const { return m_error; }

    const VwApiTable& Api() const { return g_vwFunctions; }
    const WallSimClient& Control() const { return m_client; }
    const TempDir& Dir() const { return m_dir; }
    std::string LogPath() const { return m_dir.File("calls.log"); }
    std::string ControlPath() const { return m_dir.File("control.fifo"); }
    std::vector<LoggedCall> ReadLog() const { return ReadCallLog(LogPath()); }

    // Writes one line (a line end is added) into the control FIFO and closes it.
    bool WriteControl(const std::string& line) const;
    // Unloads now (the destructor then only restores the environment).
    void Unload();

private:
    TempDir m_dir;
    EnvironmentGuard m_environment;
    WallSimClient m_client;
    bool m_loaded = false;
    std::string m_error;
};
