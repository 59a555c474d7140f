#pragma once
// The program's icon in the desktop's notification area (shown where a system
// tray runs): the operator's way back to a hidden main window, and where the
// wall desktop's mode and overlay mode are switched.
#include <wx/taskbar.h>

#include "platform/gui/MenuHost.h"
#include "platform/gui/PressPairing.h"

class wxMenu;

// Ids of the tray menu's items. The overlay items' ids do not follow their
// place in the menu.
enum {
    TRAY_STATIC = 0,
    TRAY_DYNAMIC_16MB = 1,
    TRAY_DYNAMIC_32MB = 2,
    TRAY_DYNAMIC_48MB = 3,
    TRAY_STATIC_XY = 4,
    TRAY_DYNAMIC_XY = 5,
    TRAY_DOUBLE_OVERLAY_32 = 6,
    TRAY_TRIPLE_OVERLAY_16 = 7,
    TRAY_TRIPLE_OVERLAY_32 = 8,
    TRAY_EXIT = 9,
    TRAY_PRIMARY = 10,
    TRAY_DOUBLE_OVERLAY_16 = 11,
};

class tsIcon : public wxTaskBarIcon {
public:
    tsIcon() : m_menuHost(this) {}

    // The right-button menu with the binding's current desktop and overlay
    // modes checked; null while there is no binding. The caller owns it.
    wxMenu* BuildMenu() const;

    // The menu runs an event loop of its own while it is up, in which a timer
    // or a remote request can close the main window, which owns this icon: the
    // close sequence then leaves the window's destruction to the icon, once
    // the menu is down.
    bool MenuShown() const { return m_menuShown; }
    void DestroyAfterMenu(wxWindow* owner) { m_destroyAfterMenu = owner; }

    void OnLeftDoubleClick(wxTaskBarIconEvent& event);
    // On GTK the icon reports each press alone (and as a double-click while
    // no press is handled): two in the double-click time make one double-click.
    void OnLeftDown(wxTaskBarIconEvent& event);
    void OnRightDown(wxTaskBarIconEvent& event);
    void OnStatic(wxCommandEvent& event);
    void OnDynamic16(wxCommandEvent& event);
    void OnDynamic32(wxCommandEvent& event);
    void OnDynamic48(wxCommandEvent& event);
    void OnPrimaryNoOverlay(wxCommandEvent& event);
    void OnDoubleOverlay16(wxCommandEvent& event);
    void OnDoubleOverlay32(wxCommandEvent& event);
    void OnTripleOverlay16(wxCommandEvent& event);
    void OnTripleOverlay32(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnStaticXY(wxCommandEvent& event);
    void OnDynamicXY(wxCommandEvent& event);

private:
    bool m_menuShown = false;
    wxWindow* m_destroyAfterMenu = nullptr;
    PressPairing m_presses;
    // Pops the menu up so that a pick also works while a message box is up.
    MenuHost m_menuHost;

    wxDECLARE_EVENT_TABLE();
};

// Switches the wall desktop under a grey translucent cover: choice 0 to 5 is a
// desktop mode (DesktopMode), 6 to 10 an overlay mode (OverlayMode). The
// library gets the record once and the program keeps what it reads back.
void ChangeDesktopMode(int choice);
