/*
 * Start points the loader at the simulated wall library, with the call log in the test's temporary
 * folder. It then installs the geometry provider and builds the binding, which must become
 * g_vwAPI. Stop closes every window, drops the binding and resets the wall globals and the
 * environment. The free helpers open stream windows the way the program does. Others look at X
 * state from outside: they sync the toolkit's connection, run xprop, xwininfo or ImageMagick's
 * import through a pipe, and parse the text.
 */
#include "WallWindowFixture.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <cstdlib>

#include "GuiTestSupport.h"
#include "WallTestSetup.h"
#include "platform/gui/WindowCalls.h"
#include "tests/support/SimulatedWall.h"
#include "wall/GpuLabels.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwApiLoader.h"

void WallWindowTest::Start(const std::string& wall)
{
    // The variables and the geometry provider come before the binding, because the assertion right
    // after construction expects the simulated library already in place.
    PointAtSimulatedWall(m_environment, WallConfigPath(wall), m_dir.File("calls.log"), WallLibraryPath("ksvvwd"));
    InstallWindowGeometryProvider();
    binding = std::make_unique<vwAPIClass>();
    // A failed ASSERT here returns only from Start, not from the test that called it.
    ASSERT_EQ(g_vwAPI, binding.get()) << "the simulated wall did not load";
    ASSERT_TRUE(sim.Resolve());
}

void WallWindowTest::Stop()
{
    CloseWallWindows();
    // Windows a test made on its own.
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    // Lets the queued destruction run, so the windows are gone before the binding is released
    // below.
    PumpEvents();

    binding.reset();
    // Wall globals a test may have switched on go back to off and zero, so the next test starts
    // from the same state.
    g_testMode = false;
    g_cycleMode = false;
    g_showRates = false;
    g_keyColorRed = g_keyColorGreen = g_keyColorBlue = 0;
    m_environment.Restore();
}

StreamWindowSpec PlacedWindowSpec(int input, const wxPoint& position, const wxSize& size, const RECT& region)
{
    StreamWindowSpec spec;
    spec.input = input;
    spec.position = position;
    spec.size = size;
    spec.region = region;
    return spec;
}

StreamFrame* OpenAttachedStreamWindow(int input, const wxPoint& position, const wxSize& size, int frameRate,
                                      int prescaleWidth, int prescaleHeight)
{
    // The region stays at its default of all zero, the whole source.
    StreamWindowSpec spec = PlacedWindowSpec(input, position, size);
    spec.frameRate = frameRate;
    spec.prescale = PrescaleSize{prescaleWidth, prescaleHeight};
    return ::OpenStreamWindow(spec);
}

StreamFrame* WallWindowTest::OpenStreamWindow(int input, const wxPoint& position, const wxSize& size, int frameRate,
                                              int prescaleWidth, int prescaleHeight)
{
    StreamFrame* frame = OpenAttachedStreamWindow(input, position, size, frameRate, prescaleWidth, prescaleHeight);
    // Runs the events the new window caused, so its creation and attach calls are in the log
    // before the test reads it.
    PumpEvents();
    return frame;
}

std::vector<LoggedCall> WallWindowTest::Log() const { return ReadCallLog(m_dir.File("calls.log")); }

std::vector<LoggedCall> WallWindowTest::CallsFrom(std::size_t mark) const { return CallsWithoutPolling(Log(), mark); }

void SyncDisplay()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_display_sync(display);
}

bool WaitUntilPlaced(wxTopLevelWindow* window)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    // True once the X server puts the window's origin, in root coordinates, at the position wx
    // reports; a failed translation also counts as not yet, so the waiting goes on. Example: a
    // window at wxPoint(100, 50) is placed when left is 100 and top is 50.
    const auto placed = [&] {
        int left = 0, top = 0;
        Window child = 0;
        if (!XTranslateCoordinates(x, static_cast<Window>(GetWindowHandle(window)), DefaultRootWindow(x), 0, 0, &left,
                                   &top, &child))
            return false;
        return wxPoint(left, top) == window->GetPosition();
    };
    if (!PumpUntil(placed))
        return false;
    // One more sync and pump, so that the replies the move caused are handled before the caller
    // takes its mark.
    SyncDisplay();
    PumpEvents();
    return true;
}

namespace {

std::string Run(const std::string& command)
{
    std::string out;
    // The command runs through the shell and all its standard output is gathered; if popen fails
    // the result is empty, and the exit status is never read.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace

std::string XProperty(HWND window, const std::string& property)
{
    SyncDisplay();
    // 2>&1 merges xprop's error text into the returned string.
    return Run("xprop -id " + std::to_string(window) + " " + property + " 2>&1");
}

long long WindowOpacity(HWND window)
{
    const std::string line = XProperty(window, "_NET_WM_WINDOW_OPACITY");
    // xprop prints the name and type, then " = " and the value. In "NAME(CARDINAL) = 3000000000",
    // the digits after " = " parse to 3000000000, which long long holds whole. Without " = " the
    // result is -1.
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos)
        return -1;
    return std::strtoll(line.c_str() + equals + 3, nullptr, 10);
}

std::string MapState(HWND window)
{
    SyncDisplay();
    return MapStateAtServer(window);
}

std::string MapStateAtServer(HWND window)
{
    const std::string info = Run("xwininfo -id " + std::to_string(window) + " 2>&1");
    const std::string key = "Map State: ";
    const std::size_t at = info.find(key);
    if (at == std::string::npos)
        return "";
    // The value runs from after the key to the end of its line: "  Map State: IsViewable\n" gives
    // "IsViewable". With no newline after it, the rest of the text is taken.
    const std::size_t end = info.find('\n', at);
    return info.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

wxImage CaptureWindow(HWND window)
{
    SyncDisplay();
    TempDir folder;
    const std::string file = folder.File("window.png");
    Run("import -window " + std::to_string(window) + " png:" + file + " 2>&1");
    // Keeps the toolkit from logging when the file is missing or unreadable, so a failed import
    // just gives an invalid image.
    wxLogNull quiet;
    wxImage image;
    image.LoadFile(file, wxBITMAP_TYPE_PNG);
    return image;
}
