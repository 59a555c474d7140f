#pragma once
// The program's start-up and end, as the application object runs them; tests
// run the same steps in-process.
#include <string>
#include <vector>

class wxFrame;
class wxPanel;

// The splash window and its panel; null outside start-up.
extern wxFrame* g_splashFrame;
extern wxPanel* g_splashPanel;

// Builds the user interface from "tsAPIValidation_wdr.xrc" of the working
// folder, brings the wall up through the main window, fills the lists and
// acts on the command line (arguments: those after the program's name): shows
// the main window or leaves it hidden for a mode. false when the program must end: silently without a
// working binding; with a message on standard error when the user-interface
// file, a panel or a control is missing. Every window made is gone then.
bool StartApplication(const std::vector<std::string>& arguments = {});
// The work after the event loop has ended.
int EndApplication();
