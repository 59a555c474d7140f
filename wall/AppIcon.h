#pragma once
// The program's window icon.
#include <wx/icon.h>

// "icon.png" of the working folder; an invalid icon, silently, when it is
// missing or unreadable.
wxIcon LoadAppIcon();
// Loads the icon and makes it the icon of every window of the program (stream
// windows, previews, the main window and the others alike), so that no window
// decodes it again; without an icon file no window has one. Start-up calls it
// before it makes any window.
void InstallAppIcon();
// The icon InstallAppIcon installed last (for the tray); invalid before.
wxIcon InstalledAppIcon();
