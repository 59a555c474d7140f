#include "StartUp.h"

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/CommandLine.h"
#include "app/MainWindowLook.h"
#include "app/MainWindowPanels.h"
#include "app/StartModes.h"
#include "app/Wiring.h"
#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"
#include "platform/SettingsStore.h"
#include "platform/gui/WindowCalls.h"
#include "remote/ListenerThreads.h"
#include "wall/AppIcon.h"
#include "wall/GpuLabels.h"
#include "wall/PanelControl.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wall/WindowTransparency.h"
#include "wallapi/VwCodes.h"

wxFrame* g_splashFrame = nullptr;
wxPanel* g_splashPanel = nullptr;

namespace {

const char kUserInterfaceFile[] = "tsAPIValidation_wdr.xrc";
const long kMainWindowStyle =
    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSTAY_ON_TOP | wxRAISED_BORDER | wxCLIP_CHILDREN;

// A file of the working folder ("frame.png" for "\frame.png").
wxString WorkingFile(const char* name) { return wxGetCwd() + "/" + name; }

void ReportFault(const wxString& fault) { std::fprintf(stderr, "Panoply-Manager: %s\n", fault.utf8_str().data()); }

// Takes down what start-up made so far, so that no window stays on the screen.
void TearDown()
{
    if (g_splashFrame) {
        g_splashFrame->Hide();
        delete g_splashFrame;  // with its panel
        g_splashFrame = nullptr;
        g_splashPanel = nullptr;
    }
    if (g_mainFrame) {
        ReleaseGpuLabels();
        g_mainFrame->Hide();
        delete g_mainFrame;  // shuts the binding down in order
        g_mainFrame = nullptr;
    }
}

// Forgets the sizes measured while the file was read, before the controls
// had their fonts, so that the next layout measures them anew. Fields that
// take typed text keep theirs: GTK measures such a field from the height it
// was last laid out at, so each new measure of a field on the screen comes out
// taller than the one before and the page would drift at every showing; and a
// field's size does not wait for the fonts of the labels.
void ForgetBestSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (!dynamic_cast<wxTextEntry*>(child))
            child->InvalidateBestSize();
        ForgetBestSizes(child);
    }
}

void Relayout(wxWindow* panel)
{
    ForgetBestSizes(panel);
    panel->Layout();
}

// The toolkit measures texts with their own fonts only once they are on the
// screen: a panel is laid out again each time it comes into view (after the
// events that put it there), or its bold and large texts are cut off.
void RelayoutWhenShown(wxWindow* panel)
{
    panel->Bind(wxEVT_SHOW, [panel](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            panel->CallAfter([panel] { Relayout(panel); });
    });
}

wxPanel* LoadPanel(wxWindow* parent, const char* name)
{
    wxLogNull quiet;  // a missing panel is reported on standard error instead
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(parent, name);
    if (panel) {
        Relayout(panel);
        RelayoutWhenShown(panel);
    }
    return panel;
}

bool LoadMainPanels()
{
    for (const MainPanel& slot : MainWindowPanels()) {
        wxPanel* panel = LoadPanel(g_mainFrame, slot.name);
        *slot.global = panel;
        if (!panel) {
            ReportFault(wxString::Format("the panel \"%s\" is missing from %s", slot.name, kUserInterfaceFile));
            return false;
        }
        if (panel == g_dialogPanel)
            continue;  // the main menu: the only panel shown at start
        panel->Hide();
    }
    return true;
}

void LoadHoverImages()
{
    const std::pair<const char*, const char*> hovers[] = {
        {"create2.png", "ID_CREATE"}, {"save2.png", "ID_SAVE"}, {"restore2.png", "ID_RESTORE"},
        {"delete2.png", "ID_DEL"},    {"help2.png", "ID_HELP"},
    };
    for (const auto& hover : hovers) {
        wxLogNull quiet;  // a missing image leaves the button as it is
        const wxBitmap bitmap(WorkingFile(hover.first), wxBITMAP_TYPE_PNG);
        if (auto* button = PanelControl<wxBitmapButton>(g_dialogPanel, hover.second))
            if (bitmap.IsOk())
                button->SetBitmapCurrent(bitmap);
    }
}

bool ReadEasyMode()
{
    const SettingsStore settings;
    // What a run killed while it wrote the settings left beside them goes first.
    settings.RemoveLeftTemporaries();
    const std::optional<std::uint32_t> value = settings.ReadEasyMode();
    return !value || *value != 0;
}

// The IP decoder mode stored for a board, applied at every start.
void ApplyBoardIpModes()
{
    vwAPIClass* binding = g_vwAPI;
    for (std::uint32_t b = 0; b < binding->m_boardCount; ++b) {
        const std::int32_t board = binding->m_boards[b].board;
        const std::optional<std::uint32_t> mode = SettingsStore().ReadBoardIpMode(board);
        if (!mode)
            continue;
        binding->SetIPInputMode(board, static_cast<int>(*mode));
        for (unsigned i = 0; i < binding->GetStreamCount(); ++i)
            if (binding->GetStreamRecord(static_cast<int>(i)).board == board)
                binding->GetStream(static_cast<int>(i));
        g_mainFrame->RefreshInputList(false);
    }
}

// The licence text as the file holds it; read in pieces of at most 4999
// characters, decoded once so that no character is cut between two pieces.
void LoadLicence()
{
    wxTextCtrl* text = PanelControl<wxTextCtrl>(g_licensePanel, "ID_EULA_INPUT");
    if (!text)
        return;  // reported: start-up ends
    text->Clear();
    std::FILE* file = std::fopen(WorkingFile("license/license.txt").utf8_str(), "r");
    if (!file)
        return;
    std::string contents;
    char line[5000];
    while (std::fgets(line, sizeof line, file))
        contents += line;
    std::fclose(file);
    wxString decoded = wxString::FromUTF8(contents);
    if (decoded.empty() && !contents.empty())
        decoded = wxString(contents.c_str(), wxConvISO8859_1);
    text->AppendText(decoded);
    // The operator reads it from the top.
    text->SetInsertionPoint(0);
    text->ShowPosition(0);
}

void FillFixedLists()
{
    g_mainFrame->InitCameraManufacturers();
    g_mainFrame->GetCameraPanel()->FillIpModes();
    g_mainFrame->InitFilterChoices();
}

void WarnAboutRenderingMode()
{
    const bool tripleOverlay32 = g_vwAPI->GetOverlayDepth() == 32 && (g_vwAPI->m_desktop.flags & DESKFLAG_TRIPLE) != 0;
    if (!tripleOverlay32)
        wxMessageBox(StringLabel("ID_STRING_RENDERING_MODE_WARNING"), StringLabel("ID_STRING_ERROR"),
                     wxOK | wxICON_INFORMATION, g_mainFrame);
}

// A start without a mode: the main window fades in from fully transparent.
void ShowMainWindow()
{
    g_fadeAlpha = 0;
    SetWindowTransparency(g_mainFrame, 0);
    g_mainFrame->Show();
    // The main menu is in view now.
    g_dialogPanel->CallAfter([] { Relayout(g_dialogPanel); });
}

// The toolkit's handlers and the user-interface file of the working folder.
bool LoadUserInterfaceFile()
{
    // The command timer ticks every millisecond and each tick is followed by
    // idle processing: idle and update events go only to the windows that
    // handle them (the main and stream windows), not to every control of the
    // thirteen panels, which would keep a processor core busy.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    InstallWindowGeometryProvider();
    wxXmlResource::Get()->InitAllHandlers();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxLogNull quiet;
    if (!wxFileExists(kUserInterfaceFile) || !wxXmlResource::Get()->Load(kUserInterfaceFile)) {
        ReportFault(wxString::Format("the user-interface file %s of the working folder %s cannot be loaded",
                                     kUserInterfaceFile, wxGetCwd()));
        return false;
    }
    return true;
}

bool ShowSplash()
{
    // Stay-on-top only: neither caption nor border, which the toolkit gives
    // any frame that does not decline them.
    g_splashFrame = new wxFrame(nullptr, wxID_ANY, "Kestrova", wxPoint(20, 20), wxSize(400, 300),
                                wxSTAY_ON_TOP | wxBORDER_NONE, "frame");
    PrepareFrame(g_splashFrame);
    g_splashPanel = LoadPanel(g_splashFrame, "SplashFunc");
    if (!g_splashPanel) {
        ReportFault(wxString::Format("the panel \"SplashFunc\" is missing from %s", kUserInterfaceFile));
        return false;
    }
    g_splashFrame->Centre();
    g_splashFrame->Show();
    g_splashFrame->Update();
    return true;
}

// The frame image, then the main window, which brings the binding up; false
// without a binding.
bool MakeMainWindow()
{
    if (wxFileExists(WorkingFile("frame.png"))) {
        wxLogNull quiet;
        g_frameImage.LoadFile(WorkingFile("frame.png"), wxBITMAP_TYPE_ANY);
    }
    g_mainFrame = new tsFrame(nullptr, wxID_ANY, "Kestrova", wxPoint(20, 20), wxSize(669, 735), kMainWindowStyle);
    g_mainFrame->Centre();
    if (!g_vwAPI)
        return false;
    g_splashFrame->Refresh();
    g_splashFrame->Update();
    return true;
}

// Every panel object at once, before the event loop can deliver a handler;
// false when a control that the program uses is missing or of another class.
// Each is looked up where it is used (the panel objects, the handlers' event
// table, the main menu's pictures, the texts), and reported into one list.
bool MakePanelObjects()
{
    PanelControlFaults faults;
    g_mainFrame->MakePanels();
    if (auto* camera = PanelControl<wxButton>(g_createPanel, "ID_CREATE_CAM"))
        camera->Hide();
    LoadHoverImages();
    LoadLicence();
    CheckUiTexts(g_stringPanel);
    if (faults.List().empty())
        return true;
    ReportFault(wxString::FromUTF8(faults.List().front()) + " in " + kUserInterfaceFile);
    return false;
}

void DressMainWindow()
{
    g_mainFrame->Centre(wxBOTH);
    g_mainFrame->SetTitle(StringLabel("ID_STRING_NAME") + " - x64");
    ApplyBackgroundColour(g_mainFrame);
}

// The easy-mode flag, the input choices, and the IP mode stored for each board.
void FillInputs()
{
    g_mainFrame->GetCreatePanel().SetEasyMode(ReadEasyMode());
    g_mainFrame->GetCreatePanel().FillInputChoices();
    ApplyBoardIpModes();
}

// Stream windows fill their background with the overlay key colour.
void CopyKeyColour()
{
    g_keyColorRed = g_vwAPI->m_desktop.colorKey[0];
    g_keyColorGreen = g_vwAPI->m_desktop.colorKey[1];
    g_keyColorBlue = g_vwAPI->m_desktop.colorKey[2];
}

// The GPU and board choices, the spin ranges and the fixed lists.
void FillLists()
{
    g_mainFrame->GetCreatePanel().FillGpuChoice();
    g_mainFrame->GetCreatePanel().FillBoardChoice();
    g_mainFrame->GetCreatePanel().SetSpinRanges();
    FillFixedLists();
}

void RunCommandLine(const std::vector<std::string>& arguments)
{
    // Once per run, so that the mixed test and the move test differ between runs.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (ApplyCommandLine(ParseCommandLine(arguments)))
        ShowMainWindow();
}

void CloseSplash()
{
    g_splashPanel->Destroy();
    g_splashPanel = nullptr;
    g_splashFrame->Hide();
    g_splashFrame->Destroy();
    g_splashFrame = nullptr;
}

}  // namespace

bool StartApplication(const std::vector<std::string>& arguments)
{
    if (!LoadUserInterfaceFile())
        return false;
    // The icon of the program's windows, decoded once for all of them.
    InstallAppIcon();
    if (!ShowSplash() || !MakeMainWindow() || !LoadMainPanels() || !MakePanelObjects()) {
        TearDown();
        return false;
    }
    DressMainWindow();
    FillInputs();
    StartListeners(g_mainFrame->GetLayoutsDir(), g_mainFrame->GetDataDir(), MainWindowListenerCalls());
    CopyKeyColour();
    FillLists();
    WarnAboutRenderingMode();
    RunCommandLine(arguments);
    g_mainFrame->StartStreamsChangedThread();
    CloseSplash();
    return true;
}

int EndApplication()
{
    EndListeners();
    return 0;
}
