// How long restoring a layout of stream windows takes on the simulated wall,
// against creating and showing bare toolkit frames of the same places and
// sizes in the same run. Prints both times (the median of several rounds, with
// their range) and their ratio, each cause on its own:
// - 64 windows and one window on a desktop without overlay, the simulated
//   wall's own painting of the windows off (on a real wall the hardware paints
//   them, not this machine's X server): the program's own work;
// - the same 64 windows with the simulated wall painting them;
// - 64 windows on a triple-overlay desktop, the wall not painting, against its
//   floor: the bare frames plus the 16 ms that every new window waits at its
//   first rest on an overlay desktop.
// The program's remote ports are opened on 127.0.0.1, on ports the system
// chooses. Runs on the X display in $DISPLAY, e.g. under
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bin/layout_restore_benchmark [rounds]
#include <gdk/gdk.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "app/tsFrame.h"
#include "layouts/LayoutFile.h"
#include "platform/DynamicLibrary.h"
#include "wallapi/VwApiLoader.h"
#include "wallapi/VwCodeTables.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 8;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 270;

// A wall of one 3840 x 2160 desktop over four outputs and 64 graphics inputs.
std::string WallConfig()
{
    std::string text = "[Desktop]\nWidth = 3840\nHeight = 2160\nFlags = 0x8a4\nColorKey = 255,0,255\n\n";
    text += "[Engine0]\nBounds = 0,0,1920,1080\n[Engine1]\nBounds = 1920,0,3840,1080\n";
    text += "[Engine2]\nBounds = 0,1080,1920,2160\n[Engine3]\nBounds = 1920,1080,3840,2160\n\n";
    for (int board = 0; board < 8; ++board)
        text += "[Board" + std::to_string(board) + "]\nBoard = " + std::to_string(board) + "\nSerial = KSV-BENCH-" +
                std::to_string(board) + "\n";
    for (int i = 0; i < kColumns * kRows; ++i)
        text += "[Input" + std::to_string(i) + "]\nBoard = " + std::to_string(i / 8) +
                "\nInput = " + std::to_string(i % 8) + "\nId = " + std::to_string(1000 + i) +
                "\nKind = rgb\nSize = 1280x720\nRate = 60\n";
    return text;
}

// One window per input in an 8 x 8 grid over the desktop.
std::vector<LayoutWindowEntry> GridWindows()
{
    std::vector<LayoutWindowEntry> windows;
    for (int i = 0; i < kColumns * kRows; ++i) {
        LayoutWindowEntry entry;
        entry.streamId = i;
        entry.xPos = (i % kColumns) * kWindowWidth;
        entry.yPos = (i / kColumns) * kWindowHeight;
        entry.width = kWindowWidth;
        entry.height = kWindowHeight;
        entry.border = 1;
        entry.brightness = 50;
        entry.contrast = 50;
        entry.saturation = 50;
        entry.description = "Window " + std::to_string(i);
        entry.hasDescription = true;
        windows.push_back(entry);
    }
    return windows;
}

std::string Text(const Figure& figure)
{
    char text[96];
    std::snprintf(text, sizeof text, "%7.1f ms (%.1f to %.1f)", figure.median, figure.low, figure.high);
    return text;
}

double TimeRestore(const wxString& layout, const wxString& missing)
{
    g_mainFrame->RestoreLayout(missing);  // closes the previous round's windows, untimed
    Settle();
    const Clock::time_point start = Clock::now();
    g_mainFrame->RestoreLayout(layout);
    Settle();
    return Milliseconds(Clock::now() - start);
}

double TimeBareFrames(const std::vector<LayoutWindowEntry>& windows)
{
    std::vector<wxFrame*> frames;
    const Clock::time_point start = Clock::now();
    for (const LayoutWindowEntry& entry : windows) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::Format("Input %d", entry.streamId),
                                  wxPoint(entry.xPos, entry.yPos), wxSize(entry.width, entry.height),
                                  wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR);
        frame->Show();
        frames.push_back(frame);
    }
    Settle();
    const double elapsed = Milliseconds(Clock::now() - start);
    for (wxFrame* frame : frames)
        frame->Destroy();
    Settle();
    return elapsed;
}

void SetDesktop(std::int32_t overlay, bool rendering)
{
    // As the tray's overlay modes change it.
    ApplyOverlayMode(g_vwAPI->m_desktop.flags, overlay);
    g_vwAPI->m_desktopDirty = true;
    g_vwAPI->ApplyDesktop();
    auto setRendering = reinterpret_cast<int (*)(int)>(GetProcAddress(g_vwModule, "wallsim_set_rendering"));
    if (setRendering)
        setRendering(rendering ? 1 : 0);
}

struct Measure {
    const char* name;
    std::int32_t overlay;
    bool rendering;
    const wxString* layout;
    const std::vector<LayoutWindowEntry>* windows;
    int rounds;
    // What each new window adds to the bare frames by rule: the wait at its
    // first rest on an overlay desktop.
    double floorPerWindowMs;
};

void Run(const Measure& measure, const wxString& missing)
{
    SetDesktop(measure.overlay, measure.rendering);
    std::vector<double> restores, bare;
    // One round of each first, untimed, so that caches and fonts are warm for
    // both.
    TimeRestore(*measure.layout, missing);
    TimeBareFrames(*measure.windows);
    for (int round = 0; round < measure.rounds; ++round) {
        restores.push_back(TimeRestore(*measure.layout, missing));
        bare.push_back(TimeBareFrames(*measure.windows));
    }
    const std::size_t count = measure.windows->size();
    const Figure restore = Summarise(restores);
    const Figure frames = Summarise(bare);
    std::printf("%s (median of %d rounds, range in brackets):\n", measure.name, measure.rounds);
    std::printf("  layout restore of %zu windows:      %s\n", count, Text(restore).c_str());
    std::printf("  %zu bare frames created and shown:  %s\n", count, Text(frames).c_str());
    std::printf("  ratio restore / bare frames:        %7.2f\n", restore.median / frames.median);
    if (measure.floorPerWindowMs > 0) {
        const double floorMs = frames.median + measure.floorPerWindowMs * static_cast<double>(count);
        std::printf("  floor, bare frames + %.0f ms each:    %7.1f ms\n", measure.floorPerWindowMs, floorMs);
        std::printf("  ratio restore / floor:              %7.2f\n", restore.median / floorMs);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    return RunProgramBenchmark(argc, argv, WallConfig(), 0, 0, [&] {
        int result = 1;
        const std::vector<LayoutWindowEntry> grid = GridWindows();
        const std::vector<LayoutWindowEntry> single(grid.begin(), grid.begin() + 1);
        const wxString layout = g_mainFrame->GetLayoutPath("benchmark").GetFullPath();
        const wxString oneWindow = g_mainFrame->GetLayoutPath("one-window").GetFullPath();
        fs::create_directories(g_mainFrame->GetLayoutsDir().GetFullPath().utf8_string());
        if (!WriteLayoutFile(layout.utf8_string(), grid) || !WriteLayoutFile(oneWindow.utf8_string(), single)) {
            std::fprintf(stderr, "the layouts could not be written\n");
        } else {
            const wxString missing = g_mainFrame->GetLayoutPath("no-such-layout").GetFullPath();
            const Measure measures[] = {
                {"desktop without overlay, simulated wall not painting (the program's own work)", OVERLAY_PRIMARY,
                 false, &layout, &grid, rounds, 0},
                {"the same, one window (the fixed cost of a restore)", OVERLAY_PRIMARY, false, &oneWindow, &single,
                 rounds * 5, 0},
                {"desktop without overlay, simulated wall painting every window", OVERLAY_PRIMARY, true, &layout, &grid,
                 rounds, 0},
                {"triple overlay at 32 bits, simulated wall not painting", OVERLAY_TRIPLE_32, false, &layout, &grid,
                 rounds, 16},
            };
            for (const Measure& measure : measures)
                Run(measure, missing);
            result = 0;
        }
        return result;
    });
}
