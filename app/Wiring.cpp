/*
 * Builds the adapters through which lower layers call back into the main window, and creates
 * tsFrame's panel objects. Each panel object is bound to the loaded panel globals and to lambdas
 * that capture the frame. Since those lambdas hold this or a frame reference, the objects
 * receiving them must not outlive the frame; the frame keeps them as members. Unwiring undoes only
 * the global hooks that still point at this frame.
 */
#include "app/Wiring.h"

#include <wx/choice.h>

#include <string>

#include "app/MainWindowPages.h"
#include "app/MainWindowStreamMenu.h"
#include "app/StartModes.h"
#include "app/tsFrame.h"
#include "layouts/LayoutDeletePanel.h"
#include "layouts/LayoutRestorePanel.h"
#include "layouts/LayoutSavePanel.h"
#include "panels/AdvancedPanel.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "panels/TilingCommands.h"
#include "panels/TimingsPanel.h"
#include "remote/CommandTimer.h"
#include "remote/CycleMode.h"
#include "remote/LayoutTestMode.h"
#include "wall/PanelControl.h"
#include "wall/StreamMenuActions.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wallapi/vwAPIClass.h"

namespace {

// Adapts tsFrame to the layout test's interface by reference; it keeps no state beyond the frame.
class MainWindowTestHost : public LayoutTestHost {
public:
    explicit MainWindowTestHost(tsFrame& frame) : m_frame(frame) {}

    wxWindow* MainWindow() override { return &m_frame; }
    wxFileName LayoutsDir() const override { return m_frame.GetLayoutsDir(); }
    wxFileName DataDir() const override { return m_frame.GetDataDir(); }
    ShutdownTestModes ShutdownModes() const override
    {
        // Each pair couples a command-line flag with its "after" value, read from the globals at
        // every call, so later changes to those globals are seen.
        return {{g_testShutdown, g_shutdownAfter}, {g_testRestart, g_restartAfter}, {g_testMixed, g_mixedAfter}};
    }

private:
    tsFrame& m_frame;
};

}  // namespace

std::unique_ptr<LayoutTestHost> MakeLayoutTestHost(tsFrame& frame)
{
    return std::make_unique<MainWindowTestHost>(frame);
}

std::unique_ptr<CycleMode> MakeCycleMode(tsFrame& frame)
{
    // Refreshes the camera inputs first, then the input list, with keepDetection false as the
    // camera and timings panels also pass.
    return std::make_unique<CycleMode>([&frame] {
        frame.RefreshCameraInputs();
        frame.RefreshInputList(false);
    });
}

void RefreshDeletePanelList()
{
    // The main window may have gone since the refill was queued.
    if (g_mainFrame && g_vwAPI)
        g_mainFrame->GetDeletePanel().FillList();
}

// The listeners are handed free functions rather than frame captures, which is why the refill goes
// through g_mainFrame and checks it first.
ListenerCalls MainWindowListenerCalls() { return ListenerCalls{RefreshDeletePanelList, WakeCommandTimer}; }

void WireMainWindow(tsFrame& frame) { SetUiTextRoot(&frame); }

// Each hook is cleared only if it still points at this frame's objects, so tearing down an older
// window cannot remove a newer window's hooks. A null streamMenu leaves the stream-menu hook
// alone.
void UnwireMainWindow(tsFrame& frame, const StreamMenuActions* streamMenu)
{
    if (streamMenu && GetStreamMenuActions() == streamMenu)
        SetStreamMenuActions(nullptr);
    if (UiTextRoot() == &frame)
        SetUiTextRoot(nullptr);
}

// The create panel is made first, because the tiling commands take it by reference and later
// lambdas dereference m_createPanel.
void tsFrame::MakePanels()
{
    m_createPanel = std::make_unique<CreatePanel>(g_createPanel, g_easyPanel, this,
                                                  [this](bool keepDetection) { RefreshInputList(keepDetection); });
    m_tilingCommands = std::make_unique<TilingCommands>(*m_createPanel, this);
    m_cameraPanel = std::make_unique<CameraPanel>(
        g_cameraPanel, CameraPanel::MainWindowCalls{[this] { return m_createPanel->ChosenInput(); },
                                                    [this] { RefreshInputList(false); }});
    m_timingsPanel = std::make_unique<TimingsPanel>(g_customPanel, [this] { RefreshInputList(false); });
    m_streamMenu = std::make_unique<MainWindowStreamMenu>(*this);
    // The global menu hook points at an object the frame owns; the destructor's UnwireMainWindow
    // clears it in its body, before that member is destroyed.
    SetStreamMenuActions(m_streamMenu.get());
    // The stream windows' tool tips name a camera by the camera panel's manufacturers.
    g_manufacturerName = [](int type) {
        // Goes through g_mainFrame rather than capturing this, so a tool tip built after the frame
        // has gone gets "N/A" instead of touching a destroyed window.
        return g_mainFrame ? g_mainFrame->GetManufacturerName(type) : std::string("N/A");
    };
    // The advanced panel reads the normal create form's input choice directly, and changes the
    // chosen input through the create panel.
    m_advancedPanel = std::make_unique<AdvancedPanel>(
        g_advancedPanel, this, PanelControl<wxChoice>(g_createPanel, "ID_CREATE_INPUT"),
        [this](int input) { m_createPanel->ChooseInput(input); }, AdvancedOpeningPages());
    m_savePanel = std::make_unique<LayoutSavePanel>(g_savePanel, g_dialogPanel);
    m_restorePanel = std::make_unique<LayoutRestorePanel>(g_restorePanel, g_dialogPanel);
    m_deletePanel = std::make_unique<LayoutDeletePanel>(g_deletePanel, g_dialogPanel);
    // The controls that the event table's handlers are bound to by name.
    ReportControlsOfEventTable(*GetEventTable(), this);
}
