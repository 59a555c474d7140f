#include "tsApiTestApp.h"

#include "app/StartUp.h"

// Window ghosting does not exist on X11: nothing to turn off.
tsApiTestApp::tsApiTestApp() = default;

bool tsApiTestApp::OnInit()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    return StartApplication(arguments);
}

int tsApiTestApp::OnExit() { return EndApplication(); }
