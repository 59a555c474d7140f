// The program's entry.
#include <wx/app.h>
#include <wx/log.h>

#include "app/ToolkitEnvironment.h"
#include "app/tsApiTestApp.h"

wxIMPLEMENT_APP_NO_MAIN(tsApiTestApp);

int main(int argc, char** argv)
{
    PrepareToolkitEnvironment();
    // wx 3.2 asserts in release builds too, in a modal dialog that the unattended modes would wait on for ever.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
