#pragma once
// The program's icon in the desktop's notification area (shown where a system
// tray runs).
#include <wx/taskbar.h>

class tsIcon : public wxTaskBarIcon {
public:
    tsIcon() = default;
};
