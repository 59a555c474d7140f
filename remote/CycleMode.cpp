// The cycle timer of the main window and the run of one test section.
#include "CycleMode.h"

#include <wx/defs.h>
#include <wx/timer.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FileOperations.h"
#include "platform/gui/OwnerlessMessageBox.h"
#include "remote/CycleFile.h"
#include "util/BasicIniFile.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

wxTimer* g_cycleTimer = nullptr;
std::int32_t g_cycleSection = 0;
bool g_cyclePlaceMessage = true;
bool g_cycleFirstPass = true;

const char* const kCycleFileMissingCaption = "Panoply-Manager File Not Found";
const char* const kCyclePlaceText = "Place the windows in desired location and then press OK";
const char* const kCyclePlaceCaption = "Panoply-Manager ** Place Windows **";

void ResetCycleState()
{
    g_cycleSection = 0;
    g_cyclePlaceMessage = true;
    g_cycleFirstPass = true;
}

namespace {

std::string ExecutableCycleFile()
{
    char path[1024] = {};
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0)
        return std::string();
    return CycleFileBeside(path);
}

void SleepOnGuiThread(std::int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The records of the input again, or of its whole board in the dynamic IP
// mode, where one camera can change the board's other inputs.
void RereadAfterCamera(std::int32_t input)
{
    const std::int32_t board = g_vwAPI->GetStreamRecord(input).board;
    if (g_vwAPI->GetIPInputMode(board) == IP_MODE_DYNAMIC) {
        for (std::uint32_t j = 0; j < g_vwAPI->GetStreamCount(); ++j)
            if (g_vwAPI->GetStreamRecord(static_cast<int>(j)).board == board)
                g_vwAPI->GetStream(static_cast<int>(j));
    } else {
        g_vwAPI->GetStream(input);
    }
}

}  // namespace

CycleEnvironment DefaultCycleEnvironment() { return CycleEnvironment{ExecutableCycleFile, SleepOnGuiThread}; }

CycleEnvironment g_cycleEnvironment = DefaultCycleEnvironment();

CycleMode::CycleMode(std::function<void()> camerasAttached) : m_camerasAttached(std::move(camerasAttached)) {}

void CycleMode::Tick()
{
    // The mode's boxes keep the event loop running: a tick that comes while
    // one is up runs nothing, so no section runs before the box is answered.
    static bool s_tickRunning = false;
    if (!g_vwAPI || !g_cycleTimer || s_tickRunning)
        return;
    s_tickRunning = true;
    struct TickEnd {
        ~TickEnd() { s_tickRunning = false; }
    } tickEnd;
    g_cycleTimer->Stop();

    const std::string path = g_cycleEnvironment.filePath();
    if (!PathFileExistsA(path.c_str())) {
        const int answer = OwnerlessMessageBox(wxString::FromUTF8(CycleFileMissingText(path)), kCycleFileMissingCaption,
                                               wxYES_NO | wxICON_WARNING);
        // The box keeps the event loop running: the tray's exit may have
        // deleted the timer meanwhile, and the main window with it.
        if (answer == wxYES && g_cycleTimer)
            g_cycleTimer->Start(5000, wxTIMER_CONTINUOUS);
        g_cyclePlaceMessage = false;
        return;
    }

    const KsvUtil::BasicIniFile file(path);
    std::int32_t sectionCount = 0;
    std::int32_t cycleTime = 0;
    file.GetInt("General", "SectionCount", sectionCount, 0);
    file.GetInt("General", "CycleTime", cycleTime, 0);
    const std::int32_t period = CyclePeriodMs(cycleTime);

    g_cycleSection = NextCycleSection(g_cycleSection, sectionCount);
    RunTest(path, CycleSectionName(g_cycleSection));

    if (g_cyclePlaceMessage) {
        // The operator places the windows while it is up: they stay usable.
        OwnerlessMessageBox(kCyclePlaceText, kCyclePlaceCaption, wxOK | wxICON_WARNING);
        g_cyclePlaceMessage = false;
    }
    // The period runs from the end of the run, after the message was answered.
    // Nothing of the main window is touched after a box: it may be gone.
    if (g_vwAPI && g_cycleTimer)
        g_cycleTimer->Start(period, wxTIMER_CONTINUOUS);
}

void CycleMode::RunTest(const std::string& path, const std::string& section)
{
    if (!g_vwAPI)
        return;
    const KsvUtil::BasicIniFile file(path);
    std::int32_t delaySeconds = 0;
    file.GetInt("General", "Delay", delaySeconds, 0);
    const std::int32_t delay = CycleDelayMs(delaySeconds);

    std::vector<std::string> keys;
    file.GetKeys(section, keys);
    for (const std::string& key : keys) {
        std::string value;
        file.GetString(section, key, value, std::string());
        CycleEntry entry;
        if (ParseCycleEntry(value, entry) && entry.input >= 0 &&
            static_cast<std::uint32_t>(entry.input) < g_vwAPI->GetStreamCount()) {
            const std::int32_t input = entry.input;
            if (entry.ip != 0 && g_vwAPI->GetStreamRecord(input).kind == STREAM_KIND_IP) {
                CameraRecord camera;
                std::memset(&camera, 0, sizeof camera);
                camera.ip = entry.ip;
                camera.port = entry.port;
                camera.type = entry.cameraType;
                camera.protocol = entry.protocol;
                camera.format = entry.decoder;
                camera.channel = entry.channel;
                g_vwAPI->AttachCameraEx(input, &camera);  // a failed attach changes nothing else
                RereadAfterCamera(input);
                m_camerasAttached();
            }
            if (g_cycleFirstPass) {
                StreamWindowSpec spec;
                spec.input = input;
                spec.position = wxPoint(0, 0);
                spec.size = wxSize(400, 300);
                OpenStreamWindow(spec);
            } else if (g_vwAPI->HasWindows(input)) {
                g_vwAPI->ApplyStream(input);
            }
        }
        // Every entry of a later run costs its Delay, also one left out.
        if (!g_cycleFirstPass)
            g_cycleEnvironment.sleep(delay);
    }
    g_cycleFirstPass = false;
}
