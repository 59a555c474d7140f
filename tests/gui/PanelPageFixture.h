#pragma once
// In-process tests of one panel class on its own: the panel's pages of the
// user-interface file loaded into a plain frame beside the hidden texts every
// message reads, a binding on a simulated wall, the program's folders in
// temporary ones with a copy of resources/ as the working folder, and message
// boxes answered and recorded. The test builds the panel class over the
// pages, with callbacks of its own where the main window would hand them in.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "panels/CreatePanel.h"
#include "tests/support/CallLogReader.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempDir.h"
#include "tests/support/WallSimClient.h"
#include "wallapi/vwAPIClass.h"

class wxFrame;
class wxPanel;
class wxWindow;

class PanelPageTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // The binding on tests/walls/<wall> ("" for the built-in wall of 2 x 2
    // outputs) and the pages loaded by name into the frame, hidden but for the
    // main menu ("tsDialogFunc"), which start-up shows; false, after a failure
    // was added, when the wall or a page did not come. The working folder is
    // the copy of resources/ (Work()) until Stop().
    bool Start(const std::string& wall, std::initializer_list<const char*> pages);
    // Closes every window, ends the binding and puts back the folders, the
    // environment and the globals the panels and the fixture set.
    void Stop();

    // The frame the pages stand in, as they stand in the main window.
    wxFrame* Frame() const { return m_frame; }
    // A page that Start loaded; null for one it did not.
    wxPanel* Page(const char* name) const;
    // The window of that name under the page (the first of the name).
    wxWindow* Control(wxPanel* page, const char* name) const;

    // The create panel over the forms "CreateFunc" and "EasyFunc" that Start
    // loaded, in the form given and filled as start-up fills it; a refresh of
    // the input lists relabels its input choice, as the main window's refresh
    // does. It lives until Stop().
    CreatePanel* MakeCreatePanel(bool easy);
    // The operator's choice of an entry of the normal form's input choice, on
    // the create panel MakeCreatePanel made.
    void ChooseInput(int entry);
    // Runs what a handler would, then the events it queued.
    static void Run(const std::function<void()>& action);

    std::string Work(const std::string& name = "") const;
    std::string TestFile(const std::string& name) const { return m_dir.File(name); }

    std::vector<LoggedCall> Log() const { return ReadCallLog(m_dir.File("calls.log")); }
    std::size_t Mark() const { return Log().size(); }
    // The calls since the mark, without the worker threads' polling.
    std::vector<LoggedCall> CallsFrom(std::size_t mark) const { return CallsWithoutPolling(Log(), mark); }
    std::vector<std::string> NamesFrom(std::size_t mark) const { return CallNames(CallsFrom(mark)); }

    ModalRecorder modals;
    WallSimClient sim;
    std::unique_ptr<vwAPIClass> binding;

private:
    TempDir m_dir;
    EnvironmentGuard m_environment;
    std::string m_oldCwd;
    wxFrame* m_frame = nullptr;
    std::map<std::string, wxPanel*> m_pages;
    std::unique_ptr<CreatePanel> m_createPanel;
    bool m_started = false;
};
