#pragma once
// In-process tests of the program as start-up builds it: the user interface
// from a temporary copy of resources/ as the working folder, the main window
// with its binding on a simulated wall, the registry in temporary folders, and
// message boxes answered and recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsByName.h"
#include "GuiTestSupport.h"
#include "tests/support/CallLogReader.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempDir.h"
#include "tests/support/WallSimClient.h"

class wxWindow;

// A layout file to write for a test: one window per input, 320 x 240 side by side.
struct LayoutSpec {
    std::string name;
    std::vector<int> inputs;
};
// Writes each layout as "<name>.sav" (header-less form) into folder, made when missing.
void WriteLayouts(const std::string& folder, const std::vector<LayoutSpec>& layouts);

class MainWindowTest : public ::testing::Test {
protected:
    struct Options {
        // tests/walls/<wall>, or a path of its own when it begins with '/'; "" for
        // the built-in wall of 2 x 2 outputs.
        std::string wall;
        std::string library = "ksvvwd";      // build/lib/lib<library>.so; "" for none to be found
        std::string userRegistry;            // contents of the current user's registry file; "" for none
        std::string machineRegistry;         // contents of the local machine's registry file; "" for none
        bool control = false;                // the wall's control FIFO
        std::vector<std::string> arguments;  // the command line after the program's name
        // Runs on the working folder's copy of resources/ before start-up.
        std::function<void(const std::string& work)> prepare;
    };

    void TearDown() override { Stop(); }

    // Runs the program's start-up; its result. The working folder is the copy
    // of resources/ (Work()) until Stop().
    bool Start(const Options& options);
    bool Start() { return Start(Options()); }
    // Start() on the wall of tests/walls/<wall>, all else as by default.
    bool StartOnWall(const std::string& wall);
    // Closes the main window as its close box does and runs the events until
    // it is gone.
    void CloseMainWindow();
    // Ends what a test left: the main window, other windows, the user
    // interface, the working folder and the environment.
    void Stop();

    // The folder the program runs in: a copy of resources/.
    std::string Work(const std::string& name = "") const;
    // The current user's registry file after the test ("" when none was written).
    std::string UserRegistry() const;

    // A click on the button of that name: the first of the name under
    // panel, or under the main window when panel is null.
    void Click(const char* name, wxWindow* panel = nullptr);
    // Selects an entry of a choice and sends its selection event.
    void Choose(const char* name, int entry);

    std::vector<LoggedCall> Log() const { return ReadCallLog(m_dir.File("calls.log")); }
    std::size_t Mark() const { return Log().size(); }
    // The calls since the mark, without the worker threads' polling.
    std::vector<LoggedCall> CallsFrom(std::size_t mark) const;
    std::vector<std::string> NamesFrom(std::size_t mark) const { return CallNames(CallsFrom(mark)); }

    // The program's data folder (its "Layouts" folder and "log.txt"); made by
    // no one: a test that wants it makes it.
    std::string DataDir(const std::string& name = "") const;

    // A file of the test's own temporary folder.
    std::string TestFile(const std::string& name) const;

    ModalRecorder modals;
    WallSimClient sim;

private:
    TempDir m_dir;
    EnvironmentGuard m_environment;
    std::string m_oldCwd;
    bool m_started = false;
};
