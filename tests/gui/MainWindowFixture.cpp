/*
 * Runs the program's whole start-up inside the test process against a simulated wall and temporary
 * folders, and takes it down again. Start clears the temporary folder, copies resources, points
 * the environment at the wall, its call log and the registry files, moves into the working folder
 * and calls StartApplication. Stop undoes all of this: the main window, leftover windows, the
 * program's globals, the loaded interface, the current folder and the environment. m_started pairs
 * the two, so Stop without a successful copy, or a second Stop, does nothing. Click and Choose
 * send the event a user's action would and pump until it is handled.
 */
#include "MainWindowFixture.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "WallTestSetup.h"
#include "app/MainWindowPanels.h"
#include "app/StartModes.h"
#include "app/StartUp.h"
#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "panels/StreamGridDialog.h"
#include "remote/ListenerThreads.h"
#include "tests/support/SimulatedWall.h"
#include "wall/GpuLabels.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text)
{
    // The parent folders are made first. An empty text still leaves an empty file.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

}  // namespace

void WriteLayouts(const std::string& folder, const std::vector<LayoutSpec>& layouts)
{
    fs::create_directories(folder);
    for (const LayoutSpec& layout : layouts) {
        // One file per layout; an existing file of the name is replaced.
        std::ofstream file(folder + "/" + layout.name + ".sav");
        // Each window starts 330 to the right of the last, its width of 320 plus a gap of 10.
        // Inputs {3, 5} give the lines "3 0 0 320 240 0 0 0 0" and "5 330 0 320 240 0 0 0 0".
        int x = 0;
        for (int input : layout.inputs) {
            file << input << ' ' << x << " 0 320 240 0 0 0 0\n";
            x += 330;
        }
    }
}

bool MainWindowTest::StartOnWall(const std::string& wall)
{
    Options options;
    options.wall = wall;
    return Start(options);
}

bool MainWindowTest::Start(const Options& options)
{
    // A test may start the program several times: each start begins afresh.
    for (const char* name : {"work", "config", "etc", "data", "calls.log", "none"})
        fs::remove_all(m_dir.File(name));
    // The work folder was just removed, so changes that a prepare or an earlier start made are
    // gone before the copy.
    if (!CopyResources(Work()))
        return false;
    // A file that is no library: the loader stops at it and finds none.
    WriteFile(m_dir.File("none/libksvvwd.so"), "");

    // Runs after the copy and before start-up, so start-up reads its changes.
    if (options.prepare)
        options.prepare(Work());
    // Without a library name, the loader is pointed at the empty file written above.
    PointAtSimulatedWall(m_environment, WallConfigPath(options.wall), m_dir.File("calls.log"),
                         options.library.empty() ? m_dir.File("none/libksvvwd.so") : WallLibraryPath(options.library));
    // An empty value means no control FIFO.
    m_environment.Set("WALLSIM_CONTROL", options.control ? m_dir.File("control.fifo") : "");
    PointAtTemporaryFolders(m_environment, m_dir);
    if (!options.userRegistry.empty())
        WriteFile(m_dir.File("config/Kestrova/registry.ini"), options.userRegistry);
    if (!options.machineRegistry.empty())
        WriteFile(m_dir.File("etc/Kestrova/registry.ini"), options.machineRegistry);

    // Saved before the move so Stop can return. m_started is set only after it, so Stop never
    // restores an unsaved folder.
    m_oldCwd = fs::current_path().string();
    fs::current_path(Work());
    m_started = true;
    const bool started = StartApplication(options.arguments);
    // Resolving is tried only after a successful start. Its failure is recorded as a test failure,
    // but the start's own result is still returned.
    if (started && !sim.Resolve())
        ADD_FAILURE() << "the simulated wall's control functions are missing";
    // The events start-up queued run before the test looks at the window.
    PumpEvents();
    return started;
}

void MainWindowTest::CloseMainWindow()
{
    // Nothing to do when start-up made no main window or it is already closed.
    if (!g_mainFrame)
        return;
    g_mainFrame->Close();
    // Waits up to PumpUntil's default of three seconds for the close to clear g_mainFrame. A close
    // that fails leaves it set, and Stop deletes it.
    PumpUntil([] { return g_mainFrame == nullptr; });
}

void MainWindowTest::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    CloseMainWindow();
    EndListeners();
    // What a failed close left.
    while (!g_frameList.IsEmpty()) {
        // Each frame is taken off the list before Destroy, so the loop ends even when the frame's
        // teardown does not remove it itself.
        StreamFrame* frame = g_frameList.GetFirst()->GetData();
        g_frameList.DeleteObject(frame);
        frame->Destroy();
    }
    while (!g_previewFrameList.IsEmpty()) {
        PreviewFrame* preview = g_previewFrameList.GetFirst()->GetData();
        g_previewFrameList.DeleteObject(preview);
        preview->Destroy();
    }
    g_gridDialog = nullptr;  // a child of the main window, gone with it
    CloseIdentifyWindows();
    ReleaseGpuLabels();
    // Destroy only schedules the deletion; the PumpEvents after it lets the toolkit carry it out.
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    PumpEvents();
    delete g_mainFrame;  // only when its close failed
    g_mainFrame = nullptr;

    // Each panel's global pointer is cleared, since its window went with the main window.
    for (const MainPanel& panel : MainWindowPanels())
        *panel.global = nullptr;
    // The globals go back to their start values, so the next start in the same process begins as a
    // fresh program.
    g_fadeAlpha = 255;
    g_lastMouseX = g_lastMouseY = 0;
    g_dynamicPrescale = false;
    g_showRates = false;
    g_testMode = false;
    g_cycleMode = false;
    g_testMove = false;
    g_testPeriod = 0;
    ResetStartModes();
    g_frameImage = wxImage();
    g_keyColorRed = g_keyColorGreen = g_keyColorBlue = 0;
    // The next start then loads the interface file and its handlers from nothing.
    wxXmlResource::Get()->Unload("tsAPIValidation_wdr.xrc");
    wxXmlResource::Get()->ClearHandlers();

    // Back to the folder Start saved, then the environment as it was before Start.
    fs::current_path(m_oldCwd);
    m_environment.Restore();
}

std::string MainWindowTest::Work(const std::string& name) const
{
    // The folder Start copies resources into: "Layouts" gives work/Layouts.
    return name.empty() ? m_dir.File("work") : m_dir.File("work/" + name);
}

std::string MainWindowTest::DataDir(const std::string& name) const
{
    // The company and product labels of the user-interface file.
    const std::string data = m_dir.File("data/Kestrova/Panoply-Manager");
    return name.empty() ? data : data + "/" + name;
}

std::string MainWindowTest::TestFile(const std::string& name) const { return m_dir.File(name); }

// An empty string when the file does not exist, since the stream then yields no characters.
std::string MainWindowTest::UserRegistry() const
{
    std::ifstream file(m_dir.File("config/Kestrova/registry.ini"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void MainWindowTest::Click(const char* name, wxWindow* panel)
{
    // The cast gives both operands of the conditional the same type.
    wxWindow* root = panel ? panel : static_cast<wxWindow*>(g_mainFrame);
    ASSERT_NE(root, nullptr);
    wxWindow* button = root->FindWindow(XRCID(name));
    ASSERT_NE(button, nullptr) << name;
    // A button event sent straight to the button's handler. The native button is never pressed.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    PumpEvents();
}

void MainWindowTest::Choose(const char* name, int entry)
{
    ASSERT_NE(g_mainFrame, nullptr);
    auto* choice = dynamic_cast<wxChoice*>(g_mainFrame->FindWindow(XRCID(name)));
    ASSERT_NE(choice, nullptr) << name;
    // The selection is set first, so handlers that read the choice see the entry; the event also
    // carries it as its int.
    choice->SetSelection(entry);
    wxCommandEvent selected(wxEVT_CHOICE, choice->GetId());
    selected.SetEventObject(choice);
    selected.SetInt(entry);
    choice->GetEventHandler()->ProcessEvent(selected);
    PumpEvents();
}

std::vector<LoggedCall> MainWindowTest::CallsFrom(std::size_t mark) const { return CallsWithoutPolling(Log(), mark); }
