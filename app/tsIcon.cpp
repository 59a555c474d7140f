#include "tsIcon.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <chrono>

#include "app/tsFrame.h"
#include "platform/gui/ModalMessageBoxes.h"
#include "platform/gui/PaintedShow.h"
#include "platform/gui/WindowCalls.h"
#include "platform/gui/WindowRequests.h"
#include "remote/CycleMode.h"
#include "wall/WindowTransparency.h"
#include "wallapi/VwCodeTables.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace {

const char kMenuTitle[] = "Kestrova Panoply-Manager";

// The overlay item that the desktop flags stand for; -1 for none.
int CheckedOverlayItem(const vwAPIClass& binding)
{
    const std::uint32_t flags = binding.m_desktop.flags;
    switch (binding.GetOverlayDepth()) {
    case 16:
        return (flags & DESKFLAG_DOUBLE)   ? TRAY_DOUBLE_OVERLAY_16
               : (flags & DESKFLAG_TRIPLE) ? TRAY_TRIPLE_OVERLAY_16
                                           : -1;
    case 32:
        return (flags & DESKFLAG_DOUBLE)   ? TRAY_DOUBLE_OVERLAY_32
               : (flags & DESKFLAG_TRIPLE) ? TRAY_TRIPLE_OVERLAY_32
                                           : -1;
    default: return (flags & DESKFLAG_PRIMARY) ? TRAY_PRIMARY : -1;
    }
}

// Raising a hidden window would show it on GTK: the modes that run hidden stay hidden.
void RaiseMainWindowIfShown()
{
    if (g_mainFrame && g_mainFrame->IsShown())
        g_mainFrame->Raise();
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(tsIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(tsIcon::OnLeftDoubleClick)
    EVT_TASKBAR_LEFT_DOWN(tsIcon::OnLeftDown)
    EVT_TASKBAR_RIGHT_DOWN(tsIcon::OnRightDown)
    EVT_MENU(TRAY_STATIC, tsIcon::OnStatic)
    EVT_MENU(TRAY_DYNAMIC_16MB, tsIcon::OnDynamic16)
    EVT_MENU(TRAY_DYNAMIC_32MB, tsIcon::OnDynamic32)
    EVT_MENU(TRAY_DYNAMIC_48MB, tsIcon::OnDynamic48)
    EVT_MENU(TRAY_PRIMARY, tsIcon::OnPrimaryNoOverlay)
    EVT_MENU(TRAY_DOUBLE_OVERLAY_16, tsIcon::OnDoubleOverlay16)
    EVT_MENU(TRAY_DOUBLE_OVERLAY_32, tsIcon::OnDoubleOverlay32)
    EVT_MENU(TRAY_TRIPLE_OVERLAY_16, tsIcon::OnTripleOverlay16)
    EVT_MENU(TRAY_TRIPLE_OVERLAY_32, tsIcon::OnTripleOverlay32)
    EVT_MENU(TRAY_EXIT, tsIcon::OnExit)
    EVT_MENU(TRAY_STATIC_XY, tsIcon::OnStaticXY)
    EVT_MENU(TRAY_DYNAMIC_XY, tsIcon::OnDynamicXY)
wxEND_EVENT_TABLE()
// clang-format on

wxMenu* tsIcon::BuildMenu() const
{
    vwAPIClass* binding = g_vwAPI;
    if (!binding)
        return nullptr;
    auto* menu = new wxMenu(kMenuTitle);
    menu->AppendCheckItem(TRAY_STATIC, "Static");
    menu->AppendCheckItem(TRAY_DYNAMIC_16MB, "Dynamic 16MB");
    menu->AppendCheckItem(TRAY_DYNAMIC_32MB, "Dynamic 32MB");
    menu->AppendCheckItem(TRAY_DYNAMIC_48MB, "Dynamic 48MB");
    menu->AppendCheckItem(TRAY_STATIC_XY, "Static XY");
    menu->AppendCheckItem(TRAY_DYNAMIC_XY, "Dynamic XY");
    menu->AppendSeparator();
    menu->AppendCheckItem(TRAY_PRIMARY, "Primary (No Overlay)");
    menu->AppendCheckItem(TRAY_DOUBLE_OVERLAY_16, "Double Overlay (16-bit)");
    menu->AppendCheckItem(TRAY_DOUBLE_OVERLAY_32, "Double Overlay (32-bit)");
    menu->AppendCheckItem(TRAY_TRIPLE_OVERLAY_16, "Triple Overlay (16-bit)");
    menu->AppendCheckItem(TRAY_TRIPLE_OVERLAY_32, "Triple Overlay (32-bit)");
    menu->AppendSeparator();
    menu->AppendCheckItem(TRAY_EXIT, "Exit Panoply-Manager");

    // The desktop-mode ids are the modes themselves; an unknown mode checks nothing.
    const DesktopMode mode = binding->GetDesktopMode();
    if (mode >= DESKTOP_STATIC && mode <= DESKTOP_DYNAMIC_XY)
        menu->Check(mode, true);
    const int overlay = CheckedOverlayItem(*binding);
    if (overlay >= 0)
        menu->Check(overlay, true);
    return menu;
}

void tsIcon::OnLeftDoubleClick(wxTaskBarIconEvent&)
{
    if (g_mainFrame)
        g_mainFrame->Show(!g_mainFrame->IsShown());
}

void tsIcon::OnLeftDown(wxTaskBarIconEvent&)
{
    if (m_presses.TakeCurrentPress()) {
        wxTaskBarIconEvent doubleClick(wxEVT_TASKBAR_LEFT_DCLICK, this);
        ProcessEvent(doubleClick);
    }
}

void tsIcon::OnRightDown(wxTaskBarIconEvent&)
{
    wxMenu* menu = BuildMenu();
    if (!menu)
        return;
    if (g_mainFrame) {
        m_menuShown = true;
        m_menuHost.PopupAtPointer(menu);
        m_menuShown = false;
    }
    delete menu;
    if (wxWindow* owner = m_destroyAfterMenu) {
        m_destroyAfterMenu = nullptr;
        owner->Destroy();  // at the next idle time, after this handler has returned
    }
}

void tsIcon::OnStatic(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_STATIC); }
void tsIcon::OnDynamic16(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_DYNAMIC_16MB); }
void tsIcon::OnDynamic32(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_DYNAMIC_32MB); }
void tsIcon::OnDynamic48(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_DYNAMIC_48MB); }
void tsIcon::OnStaticXY(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_STATIC_XY); }
void tsIcon::OnDynamicXY(wxCommandEvent&) { ChangeDesktopMode(DESKTOP_DYNAMIC_XY); }
void tsIcon::OnPrimaryNoOverlay(wxCommandEvent&) { ChangeDesktopMode(OVERLAY_PRIMARY); }
void tsIcon::OnDoubleOverlay16(wxCommandEvent&) { ChangeDesktopMode(OVERLAY_DOUBLE_16); }
void tsIcon::OnDoubleOverlay32(wxCommandEvent&) { ChangeDesktopMode(OVERLAY_DOUBLE_32); }
void tsIcon::OnTripleOverlay16(wxCommandEvent&) { ChangeDesktopMode(OVERLAY_TRIPLE_16); }
void tsIcon::OnTripleOverlay32(wxCommandEvent&) { ChangeDesktopMode(OVERLAY_TRIPLE_32); }

void tsIcon::OnExit(wxCommandEvent&)
{
    if (g_cycleTimer) {
        g_cycleTimer->Stop();
        delete g_cycleTimer;
        g_cycleTimer = nullptr;
    }
    if (g_mainFrame) {
        // A message box waits for the operator from inside the handler or the
        // start-up step that asked; the program ends as it does without one:
        // the boxes go, and their callers go on before the close sequence runs.
        if (ModalMessageBoxShown())
            CloseModalMessageBoxes();
        // Queued, as a close message is: the close sequence runs when the
        // event loop takes it, after the menu has gone.
        auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, g_mainFrame->GetId());
        close->SetEventObject(g_mainFrame);
        close->SetCanVeto(true);
        g_mainFrame->GetEventHandler()->QueueEvent(close);
    }
}

void ChangeDesktopMode(int choice)
{
    vwAPIClass* binding = g_vwAPI;
    if (!binding)
        return;
    // No caption and no border: on GTK the style must say so, or the window
    // manager frames it and the toolkit shrinks the inside for the frame.
    auto* cover = new wxFrame(nullptr, wxID_ANY, "Input", wxPoint(0, 0),
                              wxSize(binding->m_desktop.width, binding->m_desktop.height), wxBORDER_NONE, "frame");
    PrepareFrame(cover);
    cover->SetBackgroundColour(wxColour(88, 88, 88));
    SetWindowTransparency(cover, 180);
    // The library blocks this thread while it works: the cover is on the
    // screen, painted, before it is called.
    ShowPaintedNow(cover, std::chrono::milliseconds(1000));

    if (choice >= DESKTOP_STATIC && choice <= DESKTOP_DYNAMIC_XY) {
        binding->SetDesktopMode(choice);
    } else if (ApplyOverlayMode(binding->m_desktop.flags, choice)) {
        binding->m_desktopDirty = true;
    }
    binding->ApplyDesktop();

    // At once, not at the next idle time, and off the screen before the
    // operator's next look.
    delete cover;
    FlushWindowRequests();
    if (g_mainFrame) {
        g_mainFrame->RefreshInputList(false);
        RaiseMainWindowIfShown();
    }
}
