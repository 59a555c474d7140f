// The main of the in-process toolkit tests: starts the toolkit on the virtual
// display in the program's own environment (X11 backend, so window handles are
// X11 ids; no OpenGL), runs the tests, ends it. Built with
// PANOPLY_TEST_OWN_DISPLAY, it first starts a display of the process's own, for
// tests that send real input through the X server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/PrivateDisplay.h"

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
    // The program started in-process listens on ports the system picks, on
    // loopback alone: never on the default ones, which another test, another
    // instance or a service may hold.
    setenv("PANOPLY_SERVER_PORT", "0", 0);
    setenv("PANOPLY_PREVIEW_PORT", "0", 0);
    setenv("PANOPLY_REMOTE_ADDRESS", "127.0.0.1", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (the build's test discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    std::unique_ptr<PrivateDisplay> ownDisplay;
#if PANOPLY_TEST_OWN_DISPLAY
    ownDisplay = std::make_unique<PrivateDisplay>();
    if (!ownDisplay->Ok()) {
        std::fprintf(stderr, "no display of its own: %s\n", ownDisplay->Error().c_str());
        return 1;
    }
    setenv("DISPLAY", ownDisplay->Name().c_str(), 1);
#endif
    wxSetAssertHandler(nullptr);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit could not start (no display?)\n");
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    if (!ownDisplay)
        ParkPointerInTheCorner();
    if (!wxTheApp->CallOnInit())
        return 1;
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
