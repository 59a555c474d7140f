/*
 * Sets up a throwaway environment for each benchmark, starts the real program in-process on the
 * simulated wall, hands control to the measuring callback and tears it all down again. Settle
 * drains the toolkit between steps and Summarise turns a series of rounds into a median and range.
 */
#include "BenchmarkSupport.h"

#include <gdk/gdk.h>
#include <unistd.h>
#include <wx/app.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/StartUp.h"
#include "app/tsFrame.h"

namespace fs = std::filesystem;

namespace {

class BenchmarkApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

void Settle()
{
    for (int i = 0; i < 100; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        // ProcessIdle returns false once no handler asks for more idle time, so the loop ends
        // early; the cap of 100 bounds handlers that keep asking.
        if (!wxTheApp->ProcessIdle())
            break;
    }
    // Waits until the X server has handled every request sent; the Yield after it serves the
    // events that produces.
    gdk_display_sync(gdk_display_get_default());
    wxTheApp->Yield(true);
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Figure Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    Figure figure;
    // An even count averages the two middle values: {1, 2, 3, 4} gives (2 + 3) / 2 = 2.5.
    figure.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    figure.low = values.front();
    figure.high = values.back();
    return figure;
}

int RunProgramBenchmark(int argc, char** argv, const std::string& wallConfig, int serverPort, int previewPort,
                        const std::function<int()>& run)
{
    // Settle calls gdk_display_sync, so the toolkit is held to its X11 backend.
    setenv("GDK_BACKEND", "x11", 1);
    char pattern[] = "/tmp/panoply-benchmark-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path temp = pattern;
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    fs::copy(fs::path(source ? source : PANOPLY_SOURCE_DIR) / "resources", temp / "work", fs::copy_options::recursive);
    std::ofstream(temp / "wall.ini") << wallConfig;
    setenv("WALLSIM_CONFIG", (temp / "wall.ini").c_str(), 1);
    unsetenv("WALLSIM_LOG");
    unsetenv("WALLSIM_CONTROL");
    setenv("PANOPLY_SERVER_PORT", std::to_string(serverPort).c_str(), 1);
    setenv("PANOPLY_PREVIEW_PORT", std::to_string(previewPort).c_str(), 1);
    setenv("PANOPLY_REMOTE_ADDRESS", "127.0.0.1", 1);
    setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (temp / "etc").c_str(), 1);
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    fs::current_path(temp / "work");

    int result = 1;
    wxSetAssertHandler(nullptr);
    wxApp::SetInstance(new BenchmarkApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit could not start (no display?)\n");
    } else if (!wxTheApp->CallOnInit() || !StartApplication()) {
        std::fprintf(stderr, "the program could not start on the simulated wall\n");
    } else {
        Settle();
        result = run();
        g_mainFrame->Close();
        // Waits up to 200 rounds of settling plus 5 ms for the close to clear g_mainFrame.
        for (int i = 0; i < 200 && g_mainFrame; ++i) {
            Settle();
            usleep(5000);
        }
        EndApplication();
    }
    if (wxTheApp)
        wxTheApp->OnExit();
    wxEntryCleanup();
    // Leaves the temporary folder before removing it.
    fs::current_path("/");
    fs::remove_all(temp);
    return result;
}
