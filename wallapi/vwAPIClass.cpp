// The binding's lifecycle: loading the library, reading the wall, the worker
// threads, the desktop, the preview surface and the camera notifications.
#include "vwAPIClass.h"

#include <cstring>

#include "CameraRecordWipe.h"
#include "LibraryTables.h"
#include "PendingCount.h"
#include "VwApiLoader.h"
#include "VwCodeTables.h"
#include "platform/Event.h"

vwAPIClass* g_vwAPI = nullptr;

namespace {

constexpr DWORD kStatsPeriodMs = 2000;
constexpr DWORD kCameraShutdownWaitMs = 10000;

std::chrono::steady_clock::time_point SteadyNow() { return std::chrono::steady_clock::now(); }

FrameClock g_clock = SteadyNow;

}  // namespace

extern "C" std::int32_t CameraCallback(std::int32_t type, std::int32_t id, void* context)
{
    if (context)
        static_cast<vwAPIClass*>(context)->OnCameraEvent(type, id);
    return 0;
}

void vwAPIClass::SetFrameClock(FrameClock clock) { g_clock = clock ? clock : SteadyNow; }

vwAPIClass::vwAPIClass() { Init(); }

vwAPIClass::~vwAPIClass()
{
    if (m_streamCount != 0) {
        Shutdown();
    } else if (m_callbackRegistered) {
        // The close sequence never ran: the library must not call into a freed object.
        g_vwFunctions.SetCameraCallback(nullptr, nullptr);
        m_callbackRegistered = false;
    }
    if (g_vwAPI == this)
        g_vwAPI = nullptr;
    FreeTables();
    for (HANDLE* event : {&m_cameraDone, &m_attachDone, &m_detachDone, &m_stopEvent, &m_streamsChanged})
        CloseOwnedEvent(*event);
    if (m_ownsLibrary) {
        UnloadVWAPI();
        m_ownsLibrary = false;
    }
}

void vwAPIClass::Init()
{
    MakeBlank();
    // One binding drives the library; a second one stays inactive and leaves it alone.
    if (!LoadOwnLibrary())
        return;
    g_vwAPI = this;
    SendDynamicDesktop();

    // Without a GPU output there is nothing to drive.
    if (ReadTable(g_vwFunctions.GetEngines, m_engineTable) == 0) {
        g_vwAPI = nullptr;
        return;
    }
    PublishTable(m_engineTable, m_engines, m_engineCount);
    if (m_engineCount == 0) {
        // No table to keep the outputs in counts as no output at all.
        g_vwAPI = nullptr;
    } else {
        // The desktop as the library completed it, then the rest of the wall.
        g_vwFunctions.GetDesktop(&m_desktop);
        ReadBoardsAndFpgas();
        ReadStreams();
        // With inputs: their connection types and attributes, the worker threads
        // and the preview surface.
        if (m_streamCount != 0) {
            ReadStreamAttributes();
            StartWorkerThreads();
            CreateFirstPreviewSurface();
        }
    }

    // The camera callback, also on a wall without inputs.
    g_vwFunctions.SetCameraCallback(CameraCallback, this);
    m_callbackRegistered = true;
}

void vwAPIClass::MakeBlank()
{
    std::memset(&m_desktop, 0, sizeof m_desktop);
    // No tables yet: every count 0, every table pointer null.
    FreeTables();
    m_desktopDirty = false;
    m_autoPrescale = false;
    m_pendingCamera = 0;
    m_pendingAttach = 0;
    m_pendingDetach = 0;
    m_cameraDone = CreateEvent(true, true);
    m_attachDone = CreateEvent(true, true);
    m_detachDone = CreateEvent(true, true);
    m_previewWidth = m_previewHeight = 0;
    m_clock = g_clock;
    // The counter is the clock's tick count.
    m_counterFrequency = std::chrono::steady_clock::period::den / std::chrono::steady_clock::period::num;
    m_stopEvent = nullptr;
    m_streamsChanged = nullptr;
    m_ownsLibrary = false;
    m_callbackRegistered = false;
}

bool vwAPIClass::LoadOwnLibrary()
{
    if (g_vwAPI || g_vwModule || !LoadVWAPI())
        return false;
    m_ownsLibrary = true;
    return true;
}

void vwAPIClass::SendDynamicDesktop()
{
    // Dynamic XY, every other mode and overlay bit clear.
    m_desktop.flags = DESKFLAG_DYNAMIC_XY;
    g_vwFunctions.SetDesktop(&m_desktop);
    m_desktopDirty = false;
}

void vwAPIClass::ReadBoardsAndFpgas()
{
    ReadTable(g_vwFunctions.GetInputBoards, m_boardTable);
    // A serial ends within its field, whatever the library wrote.
    for (InputBoardRecord& board : m_boardTable)
        board.serial[sizeof board.serial - 1] = '\0';
    PublishTable(m_boardTable, m_boards, m_boardCount);
    ReadTable(g_vwFunctions.GetInputFPGAs, m_fpgaTable);
    PublishTable(m_fpgaTable, m_fpgas, m_fpgaCount);
}

void vwAPIClass::ReadStreams()
{
    // Every input's record, with the program's own state beside it; the states
    // start zero-filled. Without both tables there are no inputs.
    const std::uint32_t count = ReadTable(g_vwFunctions.QueryStreams, m_streamTable);
    if (m_streamTable.empty() || !SizeTable(m_streamStateTable, count)) {
        ReleaseTable(m_streamTable);
        ReleaseTable(m_streamStateTable);
    }
    PublishTable(m_streamTable, m_streams, m_streamCount);
    m_streamStates = TableRecords(m_streamStateTable);
}

void vwAPIClass::ReadStreamAttributes()
{
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        QueryConnectionType(static_cast<int>(i));
        QueryAttribute24(static_cast<int>(i));
    }
}

void vwAPIClass::StartWorkerThreads()
{
    m_stopEvent = CreateEvent(true, false);
    // The new-stream thread may merge a report at once (one queued before
    // start-up): the event it sets must already exist.
    m_streamsChanged = CreateEvent(true, false);
    m_statsThread = std::thread(&vwAPIClass::StatsThreadProc, this);
    m_newStreamThread = std::thread(&vwAPIClass::NewStreamThreadProc, this);
}

void vwAPIClass::CreateFirstPreviewSurface()
{
    std::int32_t width = 320;
    std::int32_t height = 240;
    CreatePreviewSurface(&width, &height);
}

void vwAPIClass::Shutdown()
{
    // End both worker threads; neither may hold the lock while they are joined.
    if (m_stopEvent)
        SetEvent(m_stopEvent);
    if (m_statsThread.joinable())
        m_statsThread.join();
    if (m_newStreamThread.joinable())
        m_newStreamThread.join();
    CloseOwnedEvent(m_stopEvent);
    CloseOwnedEvent(m_streamsChanged);

    if (g_vwModule && m_ownsLibrary) {
        // Every connected camera is let go, asynchronously.
        for (std::uint32_t i = 0; i < m_streamCount; ++i) {
            StreamRecord record = GetStreamRecord(static_cast<int>(i));
            if (record.kind == STREAM_KIND_IP && (record.status & STATUS_CAMERA_CONNECTED))
                DetachCamera(static_cast<int>(i), true);
        }

        // Camera work the library accepted and has not yet reported; bounded.
        if (m_cameraDone)
            WaitForSingleObject(m_cameraDone, kCameraShutdownWaitMs);

        // Unregistering returns only when no callback is running.
        if (m_callbackRegistered) {
            g_vwFunctions.SetCameraCallback(nullptr, nullptr);
            m_callbackRegistered = false;
        }
    }

    FreeTables();
    for (HANDLE* event : {&m_cameraDone, &m_attachDone, &m_detachDone})
        CloseOwnedEvent(*event);

    // The binding is the program's no more; the library goes last.
    if (g_vwAPI == this)
        g_vwAPI = nullptr;
    m_previewWidth = m_previewHeight = 0;
    if (g_vwModule && m_ownsLibrary) {
        g_vwFunctions.ReleasePreviewSurface();
        UnloadVWAPI();
        m_ownsLibrary = false;
    }
}

void vwAPIClass::FreeTables()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (StreamState& state : m_streamStateTable) {
        WipeCameraRecord(state.camera);
        WindowNode* node = state.windows;
        while (node) {
            WindowNode* next = node->next;
            delete node;
            node = next;
        }
    }
    ReleaseTable(m_engineTable);
    ReleaseTable(m_boardTable);
    ReleaseTable(m_fpgaTable);
    ReleaseTable(m_streamTable);
    ReleaseTable(m_streamStateTable);
    ReleaseTable(m_modeTable);
    PublishTable(m_engineTable, m_engines, m_engineCount);
    PublishTable(m_boardTable, m_boards, m_boardCount);
    PublishTable(m_fpgaTable, m_fpgas, m_fpgaCount);
    PublishTable(m_streamTable, m_streams, m_streamCount);
    m_streamStates = nullptr;
    PublishTable(m_modeTable, m_modes, m_modeCount);
}

void vwAPIClass::StatsThreadProc()
{
    while (WaitForSingleObject(m_stopEvent, kStatsPeriodMs) == WAIT_TIMEOUT) {
        if (vwAPIClass* binding = g_vwAPI)
            binding->UpdateFrameStats();
    }
}

void vwAPIClass::NewStreamThreadProc()
{
    HANDLE newStreams = g_vwFunctions.GetNewStreamEvent();
    HANDLE events[2] = {m_stopEvent, newStreams};
    // A library without a new-stream event leaves only the stop event to wait for.
    DWORD count = newStreams ? 2 : 1;
    while (WaitForMultipleObjects(count, events, INFINITE) == WAIT_OBJECT_0 + 1) {
        if (g_vwAPI)
            OnNewStreams();
    }
}

DesktopMode vwAPIClass::GetDesktopMode() const { return DecodeDesktopMode(m_desktop.flags); }

int vwAPIClass::GetOverlayDepth() const
{
    if (m_desktop.flags & DESKFLAG_16BIT)
        return 16;
    if (m_desktop.flags & DESKFLAG_32BIT)
        return 32;
    return 0;
}

bool vwAPIClass::SetDesktopMode(int mode)
{
    if (!EncodeDesktopMode(m_desktop.flags, mode))
        return false;
    m_desktopDirty = true;
    return true;
}

bool vwAPIClass::ApplyDesktop()
{
    if (m_desktopDirty && g_vwModule) {
        g_vwFunctions.SetDesktop(&m_desktop);
        g_vwFunctions.GetDesktop(&m_desktop);
    }
    m_desktopDirty = false;
    return true;
}

int vwAPIClass::CreatePreviewSurface(std::int32_t* width, std::int32_t* height)
{
    if (!width || !height || !g_vwModule)
        return 0;
    int result = g_vwFunctions.CreatePreviewSurface(width, height);
    if (result != 0) {
        m_previewWidth = *width;
        m_previewHeight = *height;
    } else {
        m_previewWidth = m_previewHeight = 0;
    }
    return result;
}

void vwAPIClass::ReleasePreviewSurface()
{
    m_previewWidth = m_previewHeight = 0;
    if (g_vwModule)
        g_vwFunctions.ReleasePreviewSurface();
}

int vwAPIClass::LockPreviewSurface(int index, void* buffer, std::size_t bufferSize)
{
    if (!ValidIndex(index))
        return 0;
    if (buffer) {
        // The library writes the whole image of the surface it granted: never
        // let it write past the buffer. No surface, no image to fill.
        const std::uint64_t needed = static_cast<std::uint64_t>(m_previewWidth < 0 ? 0 : m_previewWidth) *
                                     static_cast<std::uint64_t>(m_previewHeight < 0 ? 0 : m_previewHeight) * 4u;
        if (needed == 0 || needed > bufferSize)
            return 0;
    }
    return g_vwFunctions.LockPreviewSurface(StreamId(index), buffer);
}

int vwAPIClass::UnlockPreviewSurface(int index)
{
    if (!ValidIndex(index))
        return 0;
    return g_vwFunctions.UnlockPreviewSurface(StreamId(index));
}

void vwAPIClass::BeginCodeSection(std::int32_t value)
{
    if (g_vwModule)
        g_vwFunctions.BeginCodeSection(value);
}

void vwAPIClass::EndCodeSection(std::int32_t value)
{
    if (g_vwModule)
        g_vwFunctions.EndCodeSection(value);
}

void vwAPIClass::ClearOutputBoardFrameBuffers()
{
    if (g_vwModule)
        g_vwFunctions.ClearOutputBoardFrameBuffers();
}

HANDLE vwAPIClass::GetStreamsChangedEvent() const { return m_streamsChanged; }

std::uint32_t vwAPIClass::FindStreamIndex(std::int32_t id) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        if (m_streams[i].id == id)
            return i;
    }
    return 0xFFFFFFFFu;
}

void vwAPIClass::OnCameraEvent(std::int32_t type, std::int32_t id)
{
    std::uint32_t index = FindStreamIndex(id);
    if (index == 0xFFFFFFFFu)
        return;

    if (type == CAMERA_EVENT_ATTACHED) {
        CameraRecord camera;
        std::memset(&camera, 0, sizeof camera);
        const CameraRecordWipe wipe(camera);
        g_vwFunctions.GetCameraEx(id, &camera);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (index < m_streamCount)
            m_streamStates[index].camera = camera;
    }
    if (type == CAMERA_EVENT_ATTACHED || type == CAMERA_EVENT_ATTACH_ENDED)
        LowerPendingCount(m_pendingAttach, m_attachDone);
    else if (type == CAMERA_EVENT_DETACHED || type == CAMERA_EVENT_DETACH_ENDED)
        LowerPendingCount(m_pendingDetach, m_detachDone);
    LowerPendingCount(m_pendingCamera, m_cameraDone);
}
