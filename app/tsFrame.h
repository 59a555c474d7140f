#pragma once
// The operator's control window. It owns the binding and the tray icon, carries
// the thirteen panels of the user interface as pages, and routes every control,
// timer and custom event of the program to its handler. Its construction brings
// the wall up; its close sequence takes the wall down in order.
//
// The work is done by the classes of the lower folders: each panel is a class
// of panels/ or layouts/ that tsFrame makes once start-up has loaded the pages,
// and the command-line modes and the remote hand-off are classes of remote/.
// Each handler here is a short forwarder, defined in app/ beside its concern:
// tsFrame.cpp the window, its event table and its close; MainWindowLook.cpp the
// look and the information panels; StreamsChangedThread.cpp the thread that
// watches the library's input reports; tsFrameCreate.cpp the create panel, its
// bulk commands and the input lists; tsFrameAdvanced.cpp, tsFrameCamera.cpp,
// tsFrameTimings.cpp and tsFrameGrid.cpp the advanced, IP-camera and
// custom-timings panels and the statistics dialog; tsFrameLayouts.cpp the data
// folder, the layout restore and the save, restore and delete panels;
// tsFrameRemote.cpp and tsFrameModes.cpp the remote hand-off and the
// command-line modes.
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/tsIcon.h"
#include "platform/WinTypes.h"
#include "wallapi/vwAPIClass.h"

class AdvancedPanel;
class CameraPanel;
class CommandTimer;
class CreatePanel;
class CycleMode;
class FrameRates;
class LayoutDeletePanel;
class LayoutRestorePanel;
class LayoutSavePanel;
class LayoutTest;
class MainWindowStreamMenu;
class TilingCommands;
class TimingsPanel;
class wxInputEvent;
class wxItemContainer;
class wxSpinEvent;

// Ids of the timers that deliver to the main window.
enum {
    TIMER_COMMAND = 5999,
    TIMER_CURSOR = 6000,
    TIMER_TEST = 6001,
    TIMER_CYCLE = 6002,
    TIMER_RATE = 6003,
};

class tsFrame : public wxFrame {
public:
    tsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
            long style);
    ~tsFrame() override;

    // Rewrites the labels of the current mode's input choice in place and keeps
    // its selection.
    void RefreshInputList(bool keepDetection);
    // The label of one input in the create panels' input choices.
    std::string FormatInputLabel(unsigned input) const;
    // Repaints every stream window of an input (its description changed).
    void RefreshStreamWindows(int input);

    // Makes every panel object in one step, once start-up has loaded the pages;
    // each class finds its own controls then. Start-up completes this (or gives
    // up and destroys the window) before the event loop can deliver a handler,
    // so every handler and forwarder below relies on the panel objects and
    // checks none; RefreshInputList alone may be reached earlier and then does
    // nothing.
    void MakePanels();
    // The create-window panel, which holds the easy-mode flag.
    CreatePanel& GetCreatePanel() { return *m_createPanel; }
    // Whether the easy form is the create panel in use.
    bool EasyMode() const;

    void StartStreamsChangedThread();
    void StopStreamsChangedThread();

    // The main window and its navigation.
    void OnClose(wxCloseEvent& event);
    void OnDone(wxCommandEvent& event);

    // Look and information panels (app/MainWindowLook.cpp).
    void OnMove(wxMoveEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCursorTimer(wxTimerEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnShowHelp(wxCommandEvent& event);
    void OnHelpAbout(wxCommandEvent& event);
    void OnHelpEula(wxCommandEvent& event);
    void OnEulaDone(wxCommandEvent& event);
    void OnAboutWeb(wxCommandEvent& event);
    void OnHelpHelp(wxCommandEvent& event);

    // The library reported new or changed inputs.
    void OnStreamsChanged(wxCommandEvent& event);

    // Create-window panel (app/tsFrameCreate.cpp).
    void OnShowCreate(wxCommandEvent& event);
    void OnCreateMode(wxCommandEvent& event);
    void OnCreateInputSelected(wxCommandEvent& event);
    void OnCreateAdd(wxCommandEvent& event);
    void OnSetDescription(wxCommandEvent& event);
    void OnClearDescription(wxCommandEvent& event);
    void OnShowRate(wxCommandEvent& event);
    void OnCreateDynamic(wxCommandEvent& event);
    void OnDeleteAllWindows(wxCommandEvent& event);

    // Advanced stream-settings panel (app/tsFrameAdvanced.cpp).
    void InitFilterChoices();
    void ShowAdvancedSettings(unsigned inputIndex, bool keepDetection);
    void FillCalibrationFields(unsigned inputIndex);
    void FillColorFields(unsigned inputIndex);
    void OnCreateAdvanced(wxCommandEvent& event);
    void OnApplyAdvanced(wxCommandEvent& event);
    void OnResetAdvanced(wxCommandEvent& event);
    void OnDoneAdvanced(wxCommandEvent& event);
    void OnColorSpin(wxSpinEvent& event);
    void OnCalWidthSpin(wxSpinEvent& event);
    void OnCalPhaseSpin(wxSpinEvent& event);
    void OnCalHSpin(wxSpinEvent& event);
    void OnCalVSpin(wxSpinEvent& event);
    void OnCalibrationChanged(wxInputEvent& event);
    void OnColorChanged(wxInputEvent& event);

    // IP-camera panel and attaching cameras (app/tsFrameCamera.cpp).
    void InitCameraManufacturers();
    std::int32_t GetCameraType(const std::string& name) const;
    std::string GetManufacturerName(std::int32_t type) const;
    void UpdateCameraChoices();
    void SetCameraAddressMode(bool rtsp);
    void FillCameraFields(const CameraRecord& record);
    void RefreshCameraInputs();
    void OnCameraManufacturer(wxCommandEvent& event);
    void OnCameraAdd(wxCommandEvent& event);
    void OnDoneCamera(wxCommandEvent& event);
    // The camera panel, which tests drive as well.
    CameraPanel* GetCameraPanel() { return m_cameraPanel.get(); }
    // The restore panel, whose options the test modes set, and the delete
    // panel, whose list a remote delete refills.
    LayoutRestorePanel& GetRestorePanel() { return *m_restorePanel; }
    LayoutDeletePanel& GetDeletePanel() { return *m_deletePanel; }

    // Replaces the open stream windows by those of a layout file
    // (app/tsFrameLayouts.cpp): a path of text, or of the file system's bytes
    // (a layout name need not be UTF-8).
    void RestoreLayout(const wxString& path);
    void RestoreLayout(const std::string& path);

    // Save, restore and delete panels (app/tsFrameLayouts.cpp).
    void OnShowSave(wxCommandEvent& event);
    void OnShowRestore(wxCommandEvent& event);
    void OnShowDelete(wxCommandEvent& event);
    void OnSaveLayout(wxCommandEvent& event);
    void OnLoadLayout(wxCommandEvent& event);
    void OnRestoreAsync(wxCommandEvent& event);
    void OnDeleteLayout(wxCommandEvent& event);
    void OnRestoreEdit(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnPackage(wxCommandEvent& event);

    // Serves the remote requests handed over by the client threads (remote/CommandTimer.h).
    void OnCommandTimer(wxTimerEvent& event);

    // Data folder and paths, built afresh on every call (app/tsFrameLayouts.cpp).
    wxFileName GetDataDir() const;
    wxFileName GetImagesDir() const;
    wxFileName GetLayoutsDir() const;
    wxFileName GetLayoutPath(const wxString& name) const;
    // Refills the list with the names of the layouts; false (list empty) when
    // there is no list or the Layouts folder is missing or unreadable.
    bool FillLayoutList(wxItemContainer* list);
    // Bulk windows, previews, GPU identification (app/tsFrameCreate.cpp);
    // statistics dialog (app/tsFrameGrid.cpp); custom input timings
    // (app/tsFrameTimings.cpp).
    void OnCreateBoard(wxCommandEvent& event);
    void OnCreateAll(wxCommandEvent& event);
    void OnAddPreview(wxCommandEvent& event);
    void OnIdentifyGPUs(wxCommandEvent& event);
    void OnCreateGrid(wxCommandEvent& event);
    void OnCreateTimings(wxCommandEvent& event);
    void OnTimingSelected(wxCommandEvent& event);
    void OnAddTimings(wxCommandEvent& event);
    void OnReplaceTimings(wxCommandEvent& event);
    void OnResetTimings(wxCommandEvent& event);
    void OnDoneCustom(wxCommandEvent& event);

    // Command-line modes: the layout test (remote/LayoutTestMode.h), the cycle
    // mode (remote/CycleMode.h, its file's rules in remote/CycleFile.h), the
    // frame-rate display and log (remote/FrameRates.h).
    void OnTestTimer(wxTimerEvent& event);
    void OnCycleTimer(wxTimerEvent& event);
    void RunCycleTest(const std::string& file, const std::string& section);
    static std::uint32_t ParseCameraProtocol(const std::string& text);
    void OnRateTimer(wxTimerEvent& event);
    void OpenLogFile(const wxString& path);
    // The objects behind the timers above, for start-up and the tests.
    CommandTimer& GetCommandTimer();
    LayoutTest& GetLayoutTest();
    FrameRates& GetFrameRates();

    tsIcon& TrayIcon() { return m_trayIcon; }
    wxTimer& CursorTimer() { return m_cursorTimer; }
    // No thread watches the library's reports and none is left to join.
    bool StreamsChangedThreadStopped() const { return !m_streamsChangedStop && !m_streamsChangedThread.joinable(); }

private:
    vwAPIClass m_vwAPI;
    tsIcon m_trayIcon;
    std::thread m_streamsChangedThread;
    HANDLE m_streamsChangedStop;
    wxTimer m_cursorTimer;
    std::unique_ptr<CreatePanel> m_createPanel;
    std::unique_ptr<TilingCommands> m_tilingCommands;  // reads m_createPanel
    std::unique_ptr<CameraPanel> m_cameraPanel;
    std::unique_ptr<TimingsPanel> m_timingsPanel;
    std::unique_ptr<MainWindowStreamMenu> m_streamMenu;  // installed while the panels exist
    std::unique_ptr<AdvancedPanel> m_advancedPanel;
    // The save, restore and delete panels, made by MakePanels.
    std::unique_ptr<LayoutSavePanel> m_savePanel;
    std::unique_ptr<LayoutRestorePanel> m_restorePanel;
    std::unique_ptr<LayoutDeletePanel> m_deletePanel;
    std::unique_ptr<CommandTimer> m_commandTimer;
    std::unique_ptr<LayoutTest> m_layoutTest;
    std::unique_ptr<CycleMode> m_cycleMode;
    std::unique_ptr<FrameRates> m_frameRates;

    wxDECLARE_EVENT_TABLE();
};

extern tsFrame* g_mainFrame;

// The thirteen panels of the main window, set as start-up loads them.
extern wxPanel* g_dialogPanel;
extern wxPanel* g_createPanel;
extern wxPanel* g_savePanel;
extern wxPanel* g_restorePanel;
extern wxPanel* g_deletePanel;
extern wxPanel* g_helpPanel;
extern wxPanel* g_licensePanel;
extern wxPanel* g_aboutPanel;
extern wxPanel* g_stringPanel;
extern wxPanel* g_easyPanel;
extern wxPanel* g_customPanel;
extern wxPanel* g_advancedPanel;
extern wxPanel* g_cameraPanel;

// The test timer, made by the command line for its modes; null otherwise (the
// cycle timer: remote/CycleMode.h).
extern wxTimer* g_testTimer;
// The layout test's period in milliseconds: each layout load re-arms the test timer with it.
extern std::int32_t g_testPeriod;

// The main window's opacity while it fades in; 255 (nothing fades) until the
// normal start sets it to 0.
extern std::int32_t g_fadeAlpha;
// The mouse position at the cursor timer's last tick.
extern std::int32_t g_lastMouseX;
extern std::int32_t g_lastMouseY;
