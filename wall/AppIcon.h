#pragma once
// The program's window icon.
#include <wx/icon.h>

// "icon.png" of the working folder; an invalid icon, silently, when it is
// missing or unreadable.
wxIcon LoadAppIcon();
