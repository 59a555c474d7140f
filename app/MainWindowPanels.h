#pragma once
// The panels of the main window that start-up loads from the user-interface file.
#include <vector>

class wxPanel;

// One panel of the main window and the global that holds it once loaded.
struct MainPanel {
    const char* name;
    wxPanel** global;
};
// The thirteen panels of the main window, in the order they are loaded.
const std::vector<MainPanel>& MainWindowPanels();
