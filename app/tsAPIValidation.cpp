// The program's entry.
#include <wx/app.h>
#include <wx/log.h>

#include "app/ToolkitEnvironment.h"
#include "app/tsApiTestApp.h"

wxIMPLEMENT_APP_NO_MAIN(tsApiTestApp);

int main(int argc, char** argv)
{
    PrepareToolkitEnvironment();
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
