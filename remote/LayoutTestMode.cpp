// The layout test timer of the main window.
#include "LayoutTestMode.h"

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "layouts/DataPaths.h"
#include "layouts/LayoutLoadRequest.h"
#include "platform/Shutdown.h"
#include "platform/gui/PaintedShow.h"
#include "platform/gui/WindowCalls.h"
#include "remote/FrameRateLog.h"
#include "wall/CustomEvents.h"
#include "wall/WallState.h"
#include "wallapi/vwAPIClass.h"

std::int32_t g_shutdownTicks = 0;
std::int32_t g_restartTicks = 0;
std::int32_t g_mixedTicks = 0;

void ResetLayoutTestCounters() { g_shutdownTicks = g_restartTicks = g_mixedTicks = 0; }

std::string NextTestLayout(const std::vector<std::string>& files, bool opening, const std::string& last,
                           std::uint32_t passCount, std::uint32_t& passCounter)
{
    if (opening)
        return files.empty() ? std::string() : files.front();
    const auto next = std::upper_bound(files.begin(), files.end(), last);
    if (next != files.end())
        return *next;
    ++passCounter;
    if (passCount != 0 && passCounter >= passCount)
        return std::string();
    return files.empty() ? std::string() : files.front();
}

std::string ShutdownLogLine(const std::string& when, bool shutdown)
{
    return when + (shutdown ? " - System Shutdown...\r\n" : " - System Restart...\r\n");
}

namespace {

// The layout's file name, white on red in the top left corner for one tick.
wxFrame* ShowLayoutBanner(const std::string& fileName)
{
    auto* banner =
        new wxFrame(nullptr, wxID_ANY, "Input", wxPoint(0, 0), wxSize(400, 75), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    // Exactly its size under every window manager.
    PrepareFrame(banner);
    const wxColour red(255, 0, 0);
    banner->SetBackgroundColour(red);
    auto* text = new wxStaticText(banner, wxID_ANY, wxString::FromUTF8(fileName), wxPoint(10, 5), wxSize(400, 75),
                                  wxST_NO_AUTORESIZE);
    text->SetFont(wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    text->SetForegroundColour(*wxWHITE);
    text->SetBackgroundColour(red);
    // An empty sizer keeps the text where it is placed: a frame's only child
    // otherwise fills the frame.
    banner->SetSizer(new wxBoxSizer(wxVERTICAL));
    // The load that follows holds this thread: the banner is on the screen,
    // painted with its text, before it starts.
    ShowPaintedNow(banner, std::chrono::milliseconds(1000));
    return banner;
}

void AppendToTestLog(const wxFileName& dataDir, const std::string& line)
{
    wxFileName log(dataDir);
    log.SetFullName("log.txt");
    std::FILE* file = std::fopen(log.GetFullPath().utf8_str(), "ab");
    if (!file)
        return;  // the request still goes out
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

enum class Request { Shutdown, Restart, EitherByChance };

struct ShutdownMode {
    ShutdownTestMode mode;
    std::int32_t& ticks;
    Request request;
};

// Mixed mode: an odd number from the C library's generator is a shutdown.
bool IsShutdown(Request request)
{
    return request == Request::Shutdown || (request == Request::EitherByChance && (std::rand() & 1) != 0);
}

}  // namespace

LayoutTest::LayoutTest(std::unique_ptr<LayoutTestHost> host) : m_host(std::move(host)), m_passCount(0), m_passCounter(0)
{
}

void LayoutTest::Tick()
{
    // A tick already queued may come after the close sequence.
    if (!g_vwAPI)
        return;

    const bool opening = !m_testLayoutDir.IsOpened();
    wxWindow* window = m_host->MainWindow();
    const wxFileName layoutsDir = m_host->LayoutsDir();
    if (opening && layoutsDir.DirExists()) {
        wxLogNull quiet;
        m_testLayoutDir.Open(layoutsDir.GetPath());
    }
    std::vector<std::string> files;
    if (m_testLayoutDir.IsOpened())
        for (const std::string& name : ListLayoutNames(layoutsDir))
            files.push_back(name + ".sav");
    const std::string next = NextTestLayout(files, opening, m_testLayoutName, m_passCount, m_passCounter);

    wxFrame* banner = nullptr;
    if (!next.empty()) {
        m_testLayoutName = next;
        banner = ShowLayoutBanner(next);
        RequestLayoutLoad(next);
        wxCommandEvent load(tsEVT_LOAD_LAYOUT, 0);
        load.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(load);
        g_loadLayoutRequest = false;
    } else {
        window->Close(false);
    }

    const ShutdownTestModes on = m_host->ShutdownModes();
    const ShutdownMode modes[] = {
        {on.shutdown, g_shutdownTicks, Request::Shutdown},
        {on.restart, g_restartTicks, Request::Restart},
        {on.mixed, g_mixedTicks, Request::EitherByChance},
    };
    for (const ShutdownMode& mode : modes) {
        if (!mode.mode.on)
            continue;
        // A tick that ended the test has run the close sequence (which also
        // released this timer): the program is going and nothing more is asked.
        if (g_vwAPI && mode.ticks == mode.mode.after) {
            const bool shutdown = IsShutdown(mode.request);
            AppendToTestLog(m_host->DataDir(), ShutdownLogLine(FormatLogTime(wxDateTime::Now()), shutdown));
            // No privilege to ask for: the platform runs the shutdown command.
            ExitWindowsEx(shutdown ? EWX_SHUTDOWN : EWX_REBOOT);
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, window->GetId());
            close.SetEventObject(window);
            close.SetCanVeto(true);
            close.SetLoggingOff(true);
            window->GetEventHandler()->ProcessEvent(close);
        }
        ++mode.ticks;
        break;
    }

    if (banner)
        banner->Destroy();
}
