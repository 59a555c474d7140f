// How the cost per window grows with the number of stream windows: a layout
// restore, a remote close-all (opcode 6) and a remote window list (opcode 8) at
// 1, 16, 64, 256 and 1,000 windows, spread over five inputs, beside bare
// toolkit frames of the same places and sizes created, shown and destroyed in
// the same run. Close-all and the window list are timed as the command timer
// serves them on the GUI thread (flag raised to flag cleared, the window list's
// records taken), and once over a real connection to the program's listener on
// a free port of 127.0.0.1, whose client polls in 100 ms steps.
// "--large" measures 10,000 windows instead (one round unless told), and how
// long a call queued to the main window as the restore starts waits for it.
// Runs on the X display in $DISPLAY, e.g. under
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bin/window_scaling_benchmark [--rounds N] [--large]
#include <arpa/inet.h>
#include <gdk/gdk.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchmarkSupport.h"
#include "app/tsFrame.h"
#include "layouts/LayoutFile.h"
#include "platform/DynamicLibrary.h"
#include "remote/CommandHandOff.h"
#include "remote/RemoteWire.h"
#include "wall/WindowLists.h"
#include "wallapi/VwApiLoader.h"
#include "wallapi/VwCodeTables.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

constexpr int kInputs = 5;
constexpr int kDesktopWidth = 3840;
constexpr int kDesktopHeight = 2160;

// One 3840 x 2160 desktop over four outputs, five graphics inputs.
std::string WallConfig()
{
    std::string text = "[Desktop]\nWidth = 3840\nHeight = 2160\nFlags = 0x8a4\nColorKey = 255,0,255\n\n";
    text += "[Engine0]\nBounds = 0,0,1920,1080\n[Engine1]\nBounds = 1920,0,3840,1080\n";
    text += "[Engine2]\nBounds = 0,1080,1920,2160\n[Engine3]\nBounds = 1920,1080,3840,2160\n\n";
    text += "[Board0]\nBoard = 0\nSerial = KSV-SCALE-0\n";
    for (int i = 0; i < kInputs; ++i)
        text += "[Input" + std::to_string(i) + "]\nBoard = 0\nInput = " + std::to_string(i) +
                "\nId = " + std::to_string(2000 + i) + "\nKind = rgb\nSize = 1920x1080\nRate = 60\n";
    return text;
}

// Windows of a few sizes scattered over the whole desktop, input by input in turn.
std::vector<LayoutWindowEntry> Windows(int count)
{
    std::vector<LayoutWindowEntry> windows;
    for (int i = 0; i < count; ++i) {
        LayoutWindowEntry entry;
        entry.streamId = i % kInputs;
        entry.width = 160 + (i % 7) * 40;
        entry.height = 90 + (i % 5) * 24;
        entry.xPos = (i * 397) % (kDesktopWidth - entry.width);
        entry.yPos = (i * 211) % (kDesktopHeight - entry.height);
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

Figure PerWindow(Figure figure, double count)
{
    return {figure.median / count, figure.low / count, figure.high / count};
}

int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// One request of an opcode alone on its own connection, read until the
// server closes it; the main thread keeps the toolkit running meanwhile, as
// the program's event loop would. Returns the bytes received, or nothing when
// the listener could not be reached.
std::optional<std::size_t> RemoteRequest(int port, std::int32_t opcode)
{
    std::atomic<bool> done{false};
    std::optional<std::size_t> received;
    std::thread client([&] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            unsigned char bytes[4];
            std::memcpy(bytes, &opcode, sizeof bytes);  // little-endian on the machines we run on
            send(fd, bytes, sizeof bytes, MSG_NOSIGNAL);
            std::size_t total = 0;
            char buffer[65536];
            for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                total += static_cast<std::size_t>(got);
            received = total;
        }
        close(fd);
        done = true;
    });
    while (!done) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        usleep(100);
    }
    client.join();
    return received;
}

class Bench {
public:
    Bench(int port, wxString missing) : m_port(port), m_missing(std::move(missing)) {}

    // Opens the layout's windows, untimed.
    void Open(const wxString& layout)
    {
        g_mainFrame->RestoreLayout(layout);
        Settle();
    }

    void CloseAll()
    {
        g_mainFrame->RestoreLayout(m_missing);
        Settle();
    }

    double TimeRestore(const wxString& layout)
    {
        CloseAll();
        const Clock::time_point start = Clock::now();
        g_mainFrame->RestoreLayout(layout);
        Settle();
        return Milliseconds(Clock::now() - start);
    }

    // How long a call queued to the main window as a restore begins waits to be served.
    double TimeRestoreAnswer(const wxString& layout, double& answer)
    {
        CloseAll();
        const Clock::time_point start = Clock::now();
        std::optional<Clock::time_point> answered;
        g_mainFrame->CallAfter([&] { answered = Clock::now(); });
        g_mainFrame->RestoreLayout(layout);
        Settle();
        const double elapsed = Milliseconds(Clock::now() - start);
        answer = answered ? Milliseconds(*answered - start) : elapsed;
        return elapsed;
    }

    // Creates and shows bare frames of the windows' places and sizes, then destroys them.
    void TimeBareFrames(const std::vector<LayoutWindowEntry>& windows, double& create, double& destroy)
    {
        std::vector<wxFrame*> frames;
        Clock::time_point start = Clock::now();
        for (const LayoutWindowEntry& entry : windows) {
            auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::Format("Input %d", entry.streamId),
                                      wxPoint(entry.xPos, entry.yPos), wxSize(entry.width, entry.height),
                                      wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR);
            frame->Show();
            frames.push_back(frame);
        }
        Settle();
        create = Milliseconds(Clock::now() - start);
        start = Clock::now();
        for (wxFrame* frame : frames)
            frame->Destroy();
        Settle();
        destroy = Milliseconds(Clock::now() - start);
    }

    // A request served by the command timer, as a client's hand-off raises it.
    double TimeHandOff(std::atomic<int>& flag, const wxString& layout)
    {
        Open(layout);
        const Clock::time_point start = Clock::now();
        {
            std::lock_guard<std::mutex> guard(HandOffLock());
            flag.store(1, std::memory_order_release);
        }
        g_wakeCommandTimer();
        while (flag.load(std::memory_order_acquire)) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
        std::vector<RemoteWindowRecord> listed;
        {
            std::lock_guard<std::mutex> guard(HandOffLock());
            listed.swap(g_listedWindows);
        }
        Settle();
        return Milliseconds(Clock::now() - start);
    }

    // A remote request with the layout's windows open (none for an empty layout).
    double TimeRemote(std::int32_t opcode, const wxString* layout, std::size_t expectBytes)
    {
        if (layout)
            Open(*layout);
        else
            CloseAll();
        const Clock::time_point start = Clock::now();
        const std::optional<std::size_t> got = RemoteRequest(m_port, opcode);
        Settle();
        const double elapsed = Milliseconds(Clock::now() - start);
        if (!got || *got != expectBytes)
            std::fprintf(stderr, "opcode %d: %zu bytes received, %zu expected\n", opcode, got ? *got : 0, expectBytes);
        return elapsed;
    }

private:
    int m_port;
    wxString m_missing;
};

struct Row {
    int windows = 0;
    Figure restore, bare, closeAll, bareDestroy, list;
};

void PrintFigure(const char* what, Figure perWindow, int rounds)
{
    std::printf("    %-38s %8.3f ms per window (range %.3f to %.3f, median of %d)\n", what, perWindow.median,
                perWindow.low, perWindow.high, rounds);
}

int RunBenchmark(const std::vector<int>& counts, int rounds, int port, bool large)
{
    const wxString missing = g_mainFrame->GetLayoutPath("no-such-layout").GetFullPath();
    fs::create_directories(g_mainFrame->GetLayoutsDir().GetFullPath().utf8_string());
    Bench bench(port, missing);

    // As the tray's overlay modes change it: no overlay, so that no window waits
    // for its key colour; and the simulated wall does not paint (on a real wall
    // the hardware paints the windows, not this machine's X server).
    ApplyOverlayMode(g_vwAPI->m_desktop.flags, OVERLAY_PRIMARY);
    g_vwAPI->m_desktopDirty = true;
    g_vwAPI->ApplyDesktop();
    if (auto setRendering = reinterpret_cast<int (*)(int)>(GetProcAddress(g_vwModule, "wallsim_set_rendering")))
        setRendering(0);

    // The remote requests once with no window open: the client's polling floor.
    bench.TimeRemote(OP_LIST_WINDOWS, nullptr, 0);
    const double emptyClose = bench.TimeRemote(OP_CLOSE_ALL_WINDOWS, nullptr, 4);
    const double emptyList = bench.TimeRemote(OP_LIST_WINDOWS, nullptr, 0);
    std::printf("remote requests with no window open: close-all %.1f ms, window list %.1f ms\n", emptyClose, emptyList);

    std::vector<Row> rows;
    for (int count : counts) {
        const std::vector<LayoutWindowEntry> windows = Windows(count);
        const wxString layout = g_mainFrame->GetLayoutPath("scaling-" + std::to_string(count)).GetFullPath();
        if (!WriteLayoutFile(layout.utf8_string(), windows)) {
            std::fprintf(stderr, "the layout could not be written\n");
            return 1;
        }
        const int n = large ? rounds : (count >= 1000 ? std::min(rounds, 3) : rounds);
        std::vector<double> restores, answers, bare, bareDestroy, closes, lists;
        double create = 0, destroy = 0, answer = 0;
        if (!large) {
            // One untimed round first, so that caches and fonts are warm for both.
            bench.TimeRestore(layout);
            bench.TimeBareFrames(windows, create, destroy);
        }
        for (int round = 0; round < n; ++round) {
            restores.push_back(large ? bench.TimeRestoreAnswer(layout, answer) : bench.TimeRestore(layout));
            answers.push_back(answer);
            bench.TimeBareFrames(windows, create, destroy);
            bare.push_back(create);
            bareDestroy.push_back(destroy);
            if (large) {
                // A large round takes minutes: its first figures as soon as they stand.
                std::printf(
                    "  round %d: restore %.1f ms (a queued call waited %.1f ms), bare frames %.1f ms "
                    "created and shown, %.1f ms destroyed\n",
                    round + 1, restores.back(), answer, create, destroy);
                std::fflush(stdout);
            }
            closes.push_back(bench.TimeHandOff(g_closeAllRequest, layout));
            lists.push_back(bench.TimeHandOff(g_listWindowsRequest, layout));
        }
        const double remoteClose = bench.TimeRemote(OP_CLOSE_ALL_WINDOWS, &layout, 4);
        const double remoteList = bench.TimeRemote(OP_LIST_WINDOWS, &layout, static_cast<std::size_t>(count) * 40);
        bench.CloseAll();

        Row row;
        row.windows = count;
        row.restore = PerWindow(Summarise(restores), count);
        row.bare = PerWindow(Summarise(bare), count);
        row.bareDestroy = PerWindow(Summarise(bareDestroy), count);
        row.closeAll = PerWindow(Summarise(closes), count);
        row.list = PerWindow(Summarise(lists), count);
        rows.push_back(row);

        const Figure restoreTotal = Summarise(restores);
        const Figure bareTotal = Summarise(bare);
        std::printf("%d windows on %d inputs:\n", count, kInputs);
        std::printf("    layout restore %.1f ms (%.1f to %.1f), bare frames %.1f ms (%.1f to %.1f)\n",
                    restoreTotal.median, restoreTotal.low, restoreTotal.high, bareTotal.median, bareTotal.low,
                    bareTotal.high);
        PrintFigure("layout restore", row.restore, n);
        PrintFigure("bare frames created and shown", row.bare, n);
        PrintFigure("close-all served on the GUI thread", row.closeAll, n);
        PrintFigure("bare frames destroyed", row.bareDestroy, n);
        PrintFigure("window list served on the GUI thread", row.list, n);
        std::printf("    over the connection, once: close-all %.1f ms, window list %.1f ms\n", remoteClose, remoteList);
        std::printf("    ratio restore / bare frames: %.2f\n", row.restore.median / row.bare.median);
        std::printf("    ratio close-all / bare frames destroyed: %.2f\n",
                    row.closeAll.median / row.bareDestroy.median);
        if (large) {
            const Figure wait = Summarise(answers);
            std::printf("    a call queued to the main window at the restore's start waited %.1f ms (%.1f to %.1f)\n",
                        wait.median, wait.low, wait.high);
        }
        std::fflush(stdout);
    }

    // Growth of the cost per window against 64 windows.
    const auto at64 = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.windows == 64; });
    if (at64 != rows.end()) {
        std::printf("cost per window against 64 windows (restore and bare frames: the ratio of their ratios):\n");
        for (const Row& row : rows) {
            const double restoreRatio = row.restore.median / row.bare.median;
            const double restoreRatio64 = at64->restore.median / at64->bare.median;
            std::printf("    %5d windows: restore %.2f, close-all %.2f, window list %.2f\n", row.windows,
                        restoreRatio / restoreRatio64, row.closeAll.median / at64->closeAll.median,
                        row.list.median / at64->list.median);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 0;
    bool large = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--large") == 0)
            large = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    if (rounds == 0)
        rounds = large ? 1 : 5;
    const std::vector<int> counts = large ? std::vector<int>{10000} : std::vector<int>{1, 16, 64, 256, 1000};
    const int port = FreePort();
    return RunProgramBenchmark(argc, argv, WallConfig(), port, FreePort(),
                               [&] { return RunBenchmark(counts, rounds, port, large); });
}
