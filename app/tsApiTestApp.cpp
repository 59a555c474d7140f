#include "tsApiTestApp.h"

#include "app/StartUp.h"

// Window ghosting does not exist on X11: nothing to turn off.
tsApiTestApp::tsApiTestApp() = default;

bool tsApiTestApp::OnInit() { return StartApplication(); }

int tsApiTestApp::OnExit() { return EndApplication(); }
