// The program's entry.
#include <wx/app.h>
#include <wx/log.h>

#include <cstdlib>

#include "app/tsApiTestApp.h"

wxIMPLEMENT_APP_NO_MAIN(tsApiTestApp);

int main(int argc, char** argv)
{
    // Window handles are X11 window ids, also under a Wayland session.
    setenv("GDK_BACKEND", "x11", 1);
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
