#pragma once
// The application object: start-up before the event loop, the end after it.
#include <wx/app.h>

class tsApiTestApp : public wxApp {
public:
    tsApiTestApp();
    // Deliberately not wxApp::OnInit: its command-line parser would refuse
    // the program's own switches ("/load", "/test", ...).
    bool OnInit() override;
    int OnExit() override;
};
