// The main of the in-process toolkit tests: starts the toolkit on the virtual
// display in the program's own environment (X11 backend, so window handles are
// X11 ids; no OpenGL), runs the tests, ends it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

#include "app/ToolkitEnvironment.h"

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    PrepareToolkitEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build's test discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxSetAssertHandler(nullptr);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit could not start (no display?)\n");
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit())
        return 1;
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
