// The main window's look: fade-in, translucency while dragged, the blank
// cursor over a resting wall, the background colour of the user-interface
// file, and the help, licence and about panels.
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdlib>

#include "app/MainWindowLook.h"
#include "app/MainWindowPages.h"
#include "app/MoveTestMode.h"
#include "app/tsFrame.h"
#include "platform/Shell.h"
#include "wall/DragEnd.h"
#include "wall/PanelPages.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wall/WindowTransparency.h"

std::int32_t g_fadeAlpha = 255;
std::int32_t g_lastMouseX = 0;
std::int32_t g_lastMouseY = 0;

namespace {

// The main window moved while the left button was held: it is being dragged,
// and stays translucent until the button is released.
bool g_mainWindowDragged = false;

}  // namespace

void ApplyBackgroundColour(wxWindow* window)
{
    const auto component = [](const char* name) {
        return static_cast<unsigned char>(static_cast<unsigned long>(StringLabelNumber(name)) & 0xFF);
    };
    window->SetBackgroundColour(
        wxColour(component("ID_STRING_RED"), component("ID_STRING_GREEN"), component("ID_STRING_BLUE")));
}

void tsFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!g_vwAPI)
        return;
    // While its drag lasts the window stays as translucent as the move made it.
    if (g_mainWindowDragged && LeftButtonHeld())
        WakeIdleOnLeftRelease();
    else
        g_mainWindowDragged = false;
    if (g_fadeAlpha < 255 && !g_mainWindowDragged) {
        g_fadeAlpha += 20;
        if (g_fadeAlpha > 255)
            g_fadeAlpha = 255;
        SetWindowTransparency(this, static_cast<unsigned char>(g_fadeAlpha));
    }
    if (g_testMove)
        MoveStreamWindowsOneStep();
}

void tsFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (LeftButtonHeld())
        g_mainWindowDragged = true;
    if (g_fadeAlpha > 200) {
        g_fadeAlpha = 180;
        SetWindowTransparency(this, static_cast<unsigned char>(g_fadeAlpha));
    }
}

void tsFrame::OnCursorTimer(wxTimerEvent&)
{
    // A tick already queued may still come after the close sequence.
    if (!g_vwAPI)
        return;
    const wxPoint mouse = wxGetMousePosition();
    if (std::abs(mouse.x - g_lastMouseX) <= 3 && std::abs(mouse.y - g_lastMouseY) <= 3) {
        for (StreamFrame* frame : g_frameList) {
            frame->SetCursor(wxCursor(wxCURSOR_BLANK));
            frame->UnsetToolTip();
        }
    }
    g_lastMouseX = mouse.x;
    g_lastMouseY = mouse.y;
}

void tsFrame::OnSysColourChanged(wxSysColourChangedEvent&)
{
    // Not passed on: the system's colours must not replace the file's.
    ApplyBackgroundColour(this);
}

void tsFrame::OnShowHelp(wxCommandEvent&)
{
    MakeDefaultButton(g_helpPanel, "ID_DONE");
    SwitchPanel(g_dialogPanel, g_helpPanel);
}

void tsFrame::OnHelpAbout(wxCommandEvent&)
{
    MakeDefaultButton(g_aboutPanel, "ID_EULA_DONE");
    SwitchPanel(g_helpPanel, g_aboutPanel);
}

void tsFrame::OnHelpEula(wxCommandEvent&)
{
    MakeDefaultButton(g_licensePanel, "ID_EULA_DONE");
    SwitchPanel(g_helpPanel, g_licensePanel);
}

void tsFrame::OnEulaDone(wxCommandEvent&) { InformationLeavingPages().ShowOnly(g_helpPanel); }

void tsFrame::OnAboutWeb(wxCommandEvent&) { ShellExecuteOpen(StringLabel("ID_STRING_WEB").utf8_string()); }

void tsFrame::OnHelpHelp(wxCommandEvent&)
{
    // The guide beside the program's working folder, opened by the desktop's HTML viewer.
    ShellExecuteOpen((wxGetCwd() + "/help/help.html").utf8_string());
}
