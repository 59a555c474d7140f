/*
 * Builds pages of the user interface without the program's start-up: it loads the interface file
 * itself, puts the named pages in a frame of the main window's size, and makes the wall binding
 * directly. Start points the environment at a simulated wall and temporary folders and moves into
 * a copy of resources. It also points control and UI-text lookups at its frame. Stop destroys the
 * windows, then clears both roots, the pages, the create panel and the binding, and removes the
 * copy. MakeCreatePanel builds the create panel on request from two loaded pages.
 */
#include "PanelPageFixture.h"

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>

#include "ControlsByName.h"
#include "WallTestSetup.h"
#include "platform/gui/WindowCalls.h"
#include "tests/support/SimulatedWall.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"

namespace fs = std::filesystem;

namespace {

// Loaded in Start and unloaded in Stop under this one name.
const char kUserInterface[] = "tsAPIValidation_wdr.xrc";

}  // namespace

bool PanelPageTest::Start(const std::string& wall, std::initializer_list<const char*> pages)
{
    // The working folder is not cleared first here; Stop removes it instead.
    if (!CopyResources(Work()))
        return false;
    PointAtSimulatedWall(m_environment, WallConfigPath(wall), m_dir.File("calls.log"), WallLibraryPath("ksvvwd"));
    PointAtTemporaryFolders(m_environment, m_dir);
    m_oldCwd = fs::current_path().string();
    fs::current_path(Work());
    m_started = true;

    InstallWindowGeometryProvider();
    // Handlers are set up before Load. The PNG check keeps image handlers from being added a
    // second time when they already are.
    wxXmlResource::Get()->InitAllHandlers();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    {
        // wxLogNull silences the toolkit's log while the file loads; a failed load is reported
        // through the test instead.
        wxLogNull quiet;
        if (!wxXmlResource::Get()->Load(kUserInterface)) {
            ADD_FAILURE() << kUserInterface << " does not load";
            return false;
        }
    }
    // The main window's place and size: the pages are laid out for it.
    m_frame = new wxFrame(nullptr, wxID_ANY, "Kestrova", wxPoint(20, 20), wxSize(669, 735));
    // The texts of every message and the controls a test looks for are
    // found under the frame, as they are under the main window.
    SetUiTextRoot(m_frame);
    SetControlRoot(m_frame);
    // "StringFunc" is always loaded, ahead of the pages the test names.
    std::vector<const char*> names = {"StringFunc"};
    names.insert(names.end(), pages.begin(), pages.end());
    for (const char* name : names) {
        wxPanel* page = wxXmlResource::Get()->LoadPanel(m_frame, name);
        if (!page) {
            ADD_FAILURE() << "the page " << name << " does not load";
            return false;
        }
        // Only tsDialogFunc stays shown; every other page is loaded hidden.
        if (std::string(name) != "tsDialogFunc")
            page->Hide();
        // A page named twice is loaded twice, and the map keeps the later one.
        m_pages[name] = page;
    }
    m_frame->Show();

    binding = std::make_unique<vwAPIClass>();
    // The binding must have made itself g_vwAPI on construction. Any other value fails the start.
    if (g_vwAPI != binding.get()) {
        ADD_FAILURE() << "the simulated wall did not load";
        return false;
    }
    if (!sim.Resolve()) {
        ADD_FAILURE() << "the simulated wall's control functions are missing";
        return false;
    }
    PumpEvents();
    return true;
}

void PanelPageTest::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    // Wall windows close before the top-level windows are destroyed and the pump deletes them.
    CloseWallWindows();
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    PumpEvents();
    // Cleared after the pump, since the frame and pages were deleted with the top-level windows.
    m_frame = nullptr;
    m_pages.clear();
    m_createPanel.reset();
    binding.reset();

    // Both roots go back to null, so later lookups fall back to the main window.
    SetControlRoot(nullptr);
    SetUiTextRoot(nullptr);
    g_dynamicPrescale = false;
    g_showRates = false;
    g_testMode = false;
    g_cycleMode = false;
    g_keyColorRed = g_keyColorGreen = g_keyColorBlue = 0;
    wxXmlResource::Get()->Unload(kUserInterface);
    wxXmlResource::Get()->ClearHandlers();

    fs::current_path(m_oldCwd);
    // The copy is removed only after leaving it.
    fs::remove_all(Work());
    m_environment.Restore();
}

void PanelPageTest::ChooseInput(int entry)
{
    SelectEntry("ID_CREATE_INPUT", entry);
    // SelectEntry sends no event, so the panel's InputChosen is called directly, with events
    // pumped after it.
    Run([this] { m_createPanel->InputChosen(); });
}

void PanelPageTest::Run(const std::function<void()>& action)
{
    action();
    PumpEvents();
}

CreatePanel* PanelPageTest::MakeCreatePanel(bool easy)
{
    // Pages that Start did not load are passed as null. The callback ignores its bool and checks
    // m_createPanel, which is null until make_unique returns.
    m_createPanel = std::make_unique<CreatePanel>(Page("CreateFunc"), Page("EasyFunc"), m_frame, [this](bool) {
        if (m_createPanel && m_createPanel->RelabelInputChoice())
            m_createPanel->RefreshChosenInput();
    });
    m_createPanel->SetEasyMode(easy);
    m_createPanel->FillInputChoices();
    m_createPanel->FillGpuChoice();
    m_createPanel->FillBoardChoice();
    m_createPanel->SetSpinRanges();
    PumpEvents();
    return m_createPanel.get();
}

wxPanel* PanelPageTest::Page(const char* name) const
{
    const auto found = m_pages.find(name);
    // Null for a page Start was not given.
    return found == m_pages.end() ? nullptr : found->second;
}

wxWindow* PanelPageTest::Control(wxPanel* page, const char* name) const
{
    // A null page gives null, so Control(Page(name), id) needs no check of its own.
    return page ? page->FindWindow(XRCID(name)) : nullptr;
}

std::string PanelPageTest::Work(const std::string& name) const
{
    return name.empty() ? m_dir.File("work") : m_dir.File("work/" + name);
}
