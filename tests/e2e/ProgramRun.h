#pragma once
// Runs build/bin/panoply-manager as an operator would start it, but with every
// file it reads or writes outside its working folder redirected into a
// temporary folder of the test: a copy of resources/ as the working folder,
// the registry (XDG_CONFIG_HOME, XDG_CONFIG_DIRS), the data folder
// (XDG_DATA_HOME), the simulated wall's log and control FIFO, and the shutdown
// recorder. Its remote control listens on 127.0.0.1 alone, on two ports of the
// run's own, so that it never meets another test, another instance of the
// program or a service on the default ports. The program runs in a process group of its own; one still running
// when the object goes is killed with its group, so a test never hangs on it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/CallLogReader.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"

// The source tree ($PANOPLY_SOURCE_DIR, else from this file's path).
std::string E2ESourceDir();
// <build>/bin/panoply-manager ($PANOPLY_BUILD_DIR, else the folder above the test program's).
std::string ProgramPath();

struct ProgramOptions {
    std::string wallConfig;           // WALLSIM_CONFIG; empty: the simulated wall's default
    std::string library;              // PANOPLY_VWAPI_LIBRARY; empty: the program's own search
    bool withoutWallLibrary = false;  // start a copy of the program from a folder with no library near it
    // Start a copy of the program from ProgramFolder(), which the test may
    // fill with files read beside the executable; the wall library is named
    // through PANOPLY_VWAPI_LIBRARY unless library says otherwise.
    bool fromProgramFolder = false;
    std::vector<std::string> arguments;  // after the program's name
    // The remote control on its default ports of every address, as an operator
    // starts it: only in a network of the test's own (EnterPrivateNetwork).
    bool defaultPorts = false;
};

// How a run ended.
struct ProgramEnd {
    bool ended = false;   // false: still running when the wait gave up
    bool exited = false;  // ended by exit (not by a signal)
    int code = -1;        // exit status when exited
    int signal = 0;       // the signal that ended it otherwise
    std::string Describe() const;
};

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The working folder (a fresh copy of resources/), prepared by the constructor
    // so that a test can change it before Start.
    std::string WorkDir() const { return m_dir.File("work"); }
    std::string UserRegistryPath() const { return m_dir.File("config/Kestrova/registry.ini"); }
    std::string MachineRegistryPath() const { return m_dir.File("xdg/Kestrova/registry.ini"); }
    std::string WallLogPath() const { return m_dir.File("calls.log"); }
    std::string ControlPath() const { return m_dir.File("control.fifo"); }
    // Writes one command line to the simulated wall's control FIFO, waiting up
    // to 10 s for the wall to open it for reading; false when it never did.
    bool SendWallCommand(const std::string& line) const;
    std::string ShutdownRecordPath() const { return m_dir.File("shutdown-requests.log"); }
    std::string DataDir() const { return m_dir.File("data"); }
    // The folder of the copy the fromProgramFolder and withoutWallLibrary runs start.
    std::string ProgramFolder() const { return m_dir.File("bin"); }
    // The remote-control ports on 127.0.0.1 (PANOPLY_SERVER_PORT, PANOPLY_PREVIEW_PORT),
    // reserved from construction on, so that a test may also take one before Start.
    int ServerPort() const { return m_serverPort.Port(); }
    int PreviewPort() const { return m_previewPort.Port(); }

    // Starts the program; false with the reason in error when it could not be started.
    bool Start(const ProgramOptions& options, std::string* error);
    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // True while the program runs (reaps it when it has ended).
    bool Running();
    // Waits at most timeout for the program to end.
    ProgramEnd WaitForExit(std::chrono::milliseconds timeout);
    // Kills the program's process group and reaps it.
    void Kill();
    const ProgramEnd& End() const { return m_end; }

    // What the program wrote on its standard error so far.
    std::string Stderr() const;
    // The same without the sanitizers' own lines (a sanitizer build's
    // notes and summaries of suppressed leaks): what the program itself wrote.
    std::string ProgramErrors() const;
    std::vector<LoggedCall> WallLog() const { return ReadCallLog(WallLogPath()); }

private:
    void Reap(int status);

    TempDir m_dir;
    LoopbackPort m_serverPort;
    LoopbackPort m_previewPort;
    pid_t m_pid = -1;
    ProgramEnd m_end;
};

// The text without the lines the sanitizers' runtimes write themselves: their
// "==pid==" lines and the leak checker's table of suppressions used. A
// sanitizer's report of a fault keeps its other lines.
std::string WithoutSanitizerLines(const std::string& text);
// The whole file, "" when it cannot be read.
std::string ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);
