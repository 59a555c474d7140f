/*
 * Defines the main window: its globals, the event table that routes the file's named controls to
 * handlers, its construction and its close sequence. Construction wires the frame into the shared
 * hooks and starts three repeating timers. OnClose takes everything down in a fixed order: it
 * stops the watcher thread and timers, closes windows and listeners, and saves the easy-mode
 * setting. It then flushes pending window requests, closes the streams and shuts the binding down
 * under the remote lock. Only after that does it hide and destroy the window. The destructor
 * repeats just the parts that may still be live when OnClose never ran.
 */
#include "tsFrame.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/MainWindowPages.h"
#include "app/MainWindowStreamMenu.h"
#include "app/Wiring.h"
#include "layouts/LayoutDeletePanel.h"
#include "layouts/LayoutRestorePanel.h"
#include "layouts/LayoutSavePanel.h"
#include "panels/AdvancedPanel.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "panels/StreamGridDialog.h"
#include "panels/TilingCommands.h"
#include "panels/TimingsPanel.h"
#include "platform/SettingsStore.h"
#include "platform/gui/WindowRequests.h"
#include "remote/CommandHandOff.h"
#include "remote/CommandTimer.h"
#include "remote/CycleMode.h"
#include "remote/FrameRates.h"
#include "remote/LayoutTestMode.h"
#include "wall/AppIcon.h"
#include "wall/CustomEvents.h"
#include "wall/GpuLabels.h"
#include "wall/IdentifyGPU.h"
#include "wall/PanelControl.h"
#include "wall/StreamWindows.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"

// The destructor clears this only while it still names the window being destroyed, so a newer main
// window keeps its pointer.
tsFrame* g_mainFrame = nullptr;

// Null until the panels are loaded; MainWindowPanels in UiControls.cpp pairs each panel name with
// the address of its global here.
wxPanel* g_dialogPanel = nullptr;
wxPanel* g_createPanel = nullptr;
wxPanel* g_savePanel = nullptr;
wxPanel* g_restorePanel = nullptr;
wxPanel* g_deletePanel = nullptr;
wxPanel* g_helpPanel = nullptr;
wxPanel* g_licensePanel = nullptr;
wxPanel* g_aboutPanel = nullptr;
wxPanel* g_stringPanel = nullptr;
wxPanel* g_easyPanel = nullptr;
wxPanel* g_customPanel = nullptr;
wxPanel* g_advancedPanel = nullptr;
wxPanel* g_cameraPanel = nullptr;

// Owned through this pointer; OnClose stops and deletes it through ReleaseTimer, leaving null
// behind.
wxTimer* g_testTimer = nullptr;
std::int32_t g_testPeriod = 0;

namespace {

// Stops a timer the command line made, and releases it.
void ReleaseTimer(wxTimer*& timer)
{
    // A timer that was never made, or was already released, is null and skipped.
    if (!timer)
        return;
    timer->Stop();
    delete timer;
    // Nulling through the reference makes a second call do nothing and keeps the global from
    // dangling.
    timer = nullptr;
}

// A settings file that cannot be written is passed over silently.
void StoreEasyMode(bool easyMode) { SettingsStore().WriteEasyMode(easyMode); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(tsFrame, wxFrame)
    EVT_TIMER(TIMER_CURSOR, tsFrame::OnCursorTimer)
    EVT_TIMER(TIMER_COMMAND, tsFrame::OnCommandTimer)
    EVT_TIMER(TIMER_TEST, tsFrame::OnTestTimer)
    EVT_TIMER(TIMER_CYCLE, tsFrame::OnCycleTimer)
    EVT_TIMER(TIMER_RATE, tsFrame::OnRateTimer)
    EVT_MOVE(tsFrame::OnMove)
    EVT_IDLE(tsFrame::OnIdle)
    EVT_CLOSE(tsFrame::OnClose)
    EVT_BUTTON(XRCID("ID_CREATE"), tsFrame::OnShowCreate)
    EVT_BUTTON(XRCID("ID_DONE"), tsFrame::OnDone)
    EVT_BUTTON(XRCID("ID_DONE_CREATE"), tsFrame::OnDone)
    EVT_BUTTON(XRCID("ID_SAVE"), tsFrame::OnShowSave)
    EVT_BUTTON(XRCID("ID_RESTORE"), tsFrame::OnShowRestore)
    EVT_BUTTON(XRCID("ID_DEL"), tsFrame::OnShowDelete)
    EVT_BUTTON(XRCID("ID_CREATE_ADD"), tsFrame::OnCreateAdd)
    EVT_BUTTON(XRCID("ID_HELP"), tsFrame::OnShowHelp)
    EVT_BUTTON(XRCID("ID_LOAD"), tsFrame::OnLoadLayout)
    EVT_CHECKBOX(XRCID("ID_RESTORE_ASYNC"), tsFrame::OnRestoreAsync)
    EVT_BUTTON(XRCID("ID_DELETE"), tsFrame::OnDeleteLayout)
    EVT_BUTTON(XRCID("ID_DONE_SAVE"), tsFrame::OnSaveLayout)
    EVT_BUTTON(XRCID("ID_HELP_EULA"), tsFrame::OnHelpEula)
    EVT_BUTTON(XRCID("ID_HELP_HELP"), tsFrame::OnHelpHelp)
    EVT_BUTTON(XRCID("ID_ABOUT_WEB"), tsFrame::OnAboutWeb)
    EVT_BUTTON(XRCID("ID_EULA_DONE"), tsFrame::OnEulaDone)
    EVT_BUTTON(XRCID("ID_HELP_ABOUT"), tsFrame::OnHelpAbout)
    EVT_BUTTON(XRCID("ID_CREATE_DYNAMIC"), tsFrame::OnCreateDynamic)
    EVT_BUTTON(XRCID("ID_CREATE_DYNAMICEASY"), tsFrame::OnCreateDynamic)
    EVT_BUTTON(XRCID("ID_CREATE_DEL"), tsFrame::OnDeleteAllWindows)
    EVT_BUTTON(XRCID("ID_RESTORE_EDIT"), tsFrame::OnRestoreEdit)
    wx__DECLARE_EVT0(tsEVT_LOAD_LAYOUT, wxCommandEventHandler(tsFrame::OnLoadLayout))
    EVT_BUTTON(XRCID("ID_CREATE_MODE"), tsFrame::OnCreateMode)
    EVT_BUTTON(XRCID("ID_EXPORT"), tsFrame::OnExport)
    EVT_BUTTON(XRCID("ID_IMPORT"), tsFrame::OnImport)
    EVT_BUTTON(XRCID("ID_PACKAGE"), tsFrame::OnPackage)
    EVT_CHECKBOX(XRCID("ID_CREATE_RATE"), tsFrame::OnShowRate)
    EVT_BUTTON(XRCID("ID_SETDESC"), tsFrame::OnSetDescription)
    EVT_BUTTON(XRCID("ID_CLEARDESC"), tsFrame::OnClearDescription)
    EVT_CHOICE(XRCID("ID_CREATE_INPUT"), tsFrame::OnCreateInputSelected)
    // Bulk windows, previews, identification, statistics, custom timings.
    EVT_BUTTON(XRCID("ID_CREATE_BOARD"), tsFrame::OnCreateBoard)
    EVT_BUTTON(XRCID("ID_CREATE_ALL"), tsFrame::OnCreateAll)
    EVT_BUTTON(XRCID("ID_ADD_PREVIEW"), tsFrame::OnAddPreview)
    EVT_BUTTON(XRCID("ID_CREATE_GPU"), tsFrame::OnIdentifyGPUs)
    EVT_BUTTON(XRCID("ID_CREATE_GRID"), tsFrame::OnCreateGrid)
    EVT_BUTTON(XRCID("ID_CREATE_TIMINGS"), tsFrame::OnCreateTimings)
    EVT_CHOICE(XRCID("ID_LIST_TIMINGS"), tsFrame::OnTimingSelected)
    EVT_BUTTON(XRCID("ID_ADD_TIMINGS"), tsFrame::OnAddTimings)
    EVT_BUTTON(XRCID("ID_REPLACE_TIMINGS"), tsFrame::OnReplaceTimings)
    EVT_BUTTON(XRCID("ID_RESET_TIMINGS"), tsFrame::OnResetTimings)
    EVT_BUTTON(XRCID("ID_DONE_CUSTOM"), tsFrame::OnDoneCustom)
    wx__DECLARE_EVT0(tsEVT_STREAMS_CHANGED, wxCommandEventHandler(tsFrame::OnStreamsChanged))
    // Advanced stream-settings panel.
    EVT_BUTTON(XRCID("ID_CREATE_ADV"), tsFrame::OnCreateAdvanced)
    EVT_BUTTON(XRCID("ID_APPLY_ADV"), tsFrame::OnApplyAdvanced)
    EVT_BUTTON(XRCID("ID_RESET_ADV"), tsFrame::OnResetAdvanced)
    EVT_BUTTON(XRCID("ID_DONE_ADV"), tsFrame::OnDoneAdvanced)
    EVT_SPINCTRL(XRCID("ID_ADV_BRI"), tsFrame::OnColorSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_CON"), tsFrame::OnColorSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_SAT"), tsFrame::OnColorSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_HUE"), tsFrame::OnColorSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_CALWIDTH"), tsFrame::OnCalWidthSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_CALPHASE"), tsFrame::OnCalPhaseSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_CALH"), tsFrame::OnCalHSpin)
    EVT_SPINCTRL(XRCID("ID_ADV_CALV"), tsFrame::OnCalVSpin)
    EVT_INPUT_EVENT(tsEVT_CALIBRATION_CHANGED, tsFrame::OnCalibrationChanged)
    EVT_INPUT_EVENT(tsEVT_COLOR_CHANGED, tsFrame::OnColorChanged)
    // IP-camera panel.
    EVT_CHOICE(XRCID("ID_CAMERA_MANUFACTURER"), tsFrame::OnCameraManufacturer)
    EVT_BUTTON(XRCID("ID_CAMERA_ADD"), tsFrame::OnCameraAdd)
    EVT_BUTTON(XRCID("ID_DONE_CAMERA"), tsFrame::OnDoneCamera)
    EVT_SYS_COLOUR_CHANGED(tsFrame::OnSysColourChanged)
wxEND_EVENT_TABLE()
// clang-format on

tsFrame::tsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                 long style)
    : wxFrame(parent, id, title, position, size, style, "frame"),
      m_vwAPI(),
      m_trayIcon(),
      m_streamsChangedThread(),
      m_streamsChangedStop(nullptr),
      m_cursorTimer(this, TIMER_CURSOR),
      m_commandTimer(std::make_unique<CommandTimer>(this, TIMER_COMMAND)),
      m_layoutTest(std::make_unique<LayoutTest>(MakeLayoutTestHost(*this))),
      m_cycleMode(MakeCycleMode(*this)),
      m_frameRates(std::make_unique<FrameRates>(this, TIMER_RATE))
{
    // With this extra style the window receives idle events even when the application limits idle
    // processing to windows that ask for them, which OnIdle relies on.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    // Wired first, so message texts resolve against this window's panels from construction on.
    WireMainWindow(*this);
    // The window itself shows the icon that start-up installed for every window.
    const wxIcon icon = InstalledAppIcon();
    // A missing icon leaves the tray icon without one instead of passing an invalid icon to it.
    if (icon.IsOk())
        m_trayIcon.SetIcon(icon, "Kestrova Panoply-Manager");
    // Periods are in milliseconds: the command timer fires every 1 ms, the cursor timer every 8000
    // ms (8 s) and the frame-rate timer every 1000 ms. OnClose stops all three again.
    m_commandTimer->Timer().Start(1);
    m_cursorTimer.Start(8000);
    m_frameRates->Timer().Start(1000);
}

tsFrame::~tsFrame()
{
    // Closed in the body, while m_frameRates still exists; members are destroyed only after the
    // body ends.
    m_frameRates->CloseLogFile();
    // The timers, the tray icon and the binding go with their members. A
    // thread still running (the close sequence never ran) must not outlive the
    // window it queues to.
    StopStreamsChangedThread();
    // Passing m_streamMenu.get() lets the global menu hook be cleared before m_streamMenu is
    // destroyed with the other members.
    UnwireMainWindow(*this, m_streamMenu.get());
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

// Returns from any sub-page to the main menu and makes the create button the default again, so
// Enter triggers it.
void tsFrame::OnDone(wxCommandEvent&)
{
    MakeDefaultButton(g_dialogPanel, "ID_CREATE");
    MenuReturnPages().ShowOnly(g_dialogPanel);
}

// Handles every close request itself and never skips the event, so wxWidgets' default close
// handling does not run.
void tsFrame::OnClose(wxCloseEvent&)
{
    // A second close request while the first one's destruction is pending.
    if (!g_vwAPI)
        return;
    // Background work goes first: the watcher thread is joined and every timer stopped, so no new
    // ticks arrive while the later steps close windows and the binding.
    g_showRates = false;
    StopStreamsChangedThread();
    m_commandTimer->Timer().Stop();
    m_cursorTimer.Stop();
    m_frameRates->Timer().Stop();
    // The two timers the command line made are deleted outright and their globals nulled.
    ReleaseTimer(g_testTimer);
    ReleaseTimer(g_cycleTimer);
    m_vwAPI.ClearOutputBoardFrameBuffers();

    // Stream windows and previews close, and the listeners stop, before the binding closes its
    // streams below.
    CloseAllStreamWindows();
    CloseAllPreviews();
    StopListening();

    StoreEasyMode(EasyMode());
    // Close(false) lets the grid dialog's own close handling run. It is then deleted at once
    // rather than left to deferred destruction, and its global is nulled so nothing else reaches
    // it.
    if (g_gridDialog) {
        g_gridDialog->Close(false);
        delete g_gridDialog;
        g_gridDialog = nullptr;
    }

    ReleaseGpuLabels();
    // Identify windows left open would keep the program running after the
    // main window has gone.
    CloseIdentifyWindows();
    // What the steps above took off the screen must be gone from it while the
    // shutdown waits for the cameras (up to ten seconds); the toolkit would
    // send it only from its event loop.
    FlushWindowRequests();
    // Streams close before the lock is taken, so remote readers are held off only for the shutdown
    // itself.
    m_vwAPI.CloseAllStreams();
    {
        // Remote clients read copies of the binding's tables under this lock.
        std::lock_guard<std::mutex> guard(g_remoteBindingLock);
        m_vwAPI.Shutdown();
    }

    // Hidden first so the window vanishes at once. While the tray icon's menu is open, destruction
    // goes through DestroyAfterMenu; otherwise Destroy is called, which wxWidgets carries out
    // later from its event loop.
    Hide();
    if (m_trayIcon.MenuShown())
        m_trayIcon.DestroyAfterMenu(this);
    else
        Destroy();
}
