#pragma once
// Every panel and control of the user-interface file that the program looks up by name, with its class.
#include <string>
#include <vector>

class wxWindow;
class wxClassInfo;
class wxPanel;

struct UiControl {
    const char* name;
    const wxClassInfo* kind;
};

// One panel of the main window and the global that holds it once loaded.
struct MainPanel {
    const char* name;
    wxPanel** global;
};
// The thirteen panels of the main window, in the order they are loaded.
const std::vector<MainPanel>& MainWindowPanels();
// Every control any handler looks up (buttons, choices, spin controls, text controls, list boxes, check boxes,
// bitmap buttons, static texts incl. every "ID_STRING_..." text of "StringFunc"), with the class it must be.
const std::vector<UiControl>& UiControls();
// "" when every control of UiControls() is found under window by FindWindow(XRCID(name)) with its class
// (IsKindOf); else one line naming the first control that is missing or of another class, e.g.
// "the control \"ID_CREATE_ADD\" (wxButton) is missing" / "... is a wxChoice, not a wxSpinCtrl".
std::string FindUserInterfaceFault(wxWindow* window);
