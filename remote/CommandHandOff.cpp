/*
 * Holds the flags and parameter slots through which client threads pass remote requests to the GUI
 * thread, and the wake-up that stops connection listeners. Each request kind has an atomic flag,
 * while its parameters are plain globals guarded by the hand-off lock. That lock is
 * g_layoutFileNameLock, so layout loads and every other kind share it. StopListening raises the
 * stop flag and signals an eventfd so that blocked listeners return.
 */
#include "CommandHandOff.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "layouts/LayoutLoadRequest.h"

std::atomic<int> g_stopListening{0};
std::atomic<int> g_closeAllRequest{0};
std::atomic<int> g_openWindowRequest{0};
std::int32_t g_openInput = 0, g_openX = 0, g_openY = 0, g_openWidth = 0, g_openHeight = 0, g_openFrameRate = 0,
             g_openPrescaleWidth = 0, g_openPrescaleHeight = 0, g_openWindowId = 0;
std::atomic<int> g_closeWindowRequest{0};
std::int32_t g_closeWindowId = 0;
std::atomic<int> g_captureRequest{0};
std::int32_t g_captureInput = 0;
std::atomic<int> g_listWindowsRequest{0};
std::vector<RemoteWindowRecord> g_listedWindows;
std::atomic<int> g_moveWindowRequest{0};
RemoteMoveRecord g_moveRecord;
std::mutex g_remoteBindingLock;

namespace {
void NoWake() {}
}  // namespace

int ListenWakeDescriptor()
{
    // Made once, on the first call; if eventfd fails, -1 stays, and StopListening only raises the
    // flag.
    static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

void StopListening()
{
    // Raised before the write: a listener woken by the descriptor then finds the flag set (release
    // pairs with the acquire in StopRequested).
    g_stopListening.store(1, std::memory_order_release);
    const std::uint64_t one = 1;
    // The descriptor is non-blocking, so a full counter makes the write fail instead of block.
    if (ListenWakeDescriptor() >= 0 && write(ListenWakeDescriptor(), &one, sizeof one) < 0) {
        // The listeners still see the flag at their next look.
    }
}

// Does nothing until the GUI side installs its own waker.
void (*g_wakeCommandTimer)() = NoWake;

std::mutex& HandOffLock() { return g_layoutFileNameLock; }

// Takes no lock: it runs inside PostRequest's write step, where the hand-off lock is already held.
void StoreOpenWindowRequest(const RemoteWindowRecord& record)
{
    g_openInput = record.input;
    g_openX = record.x;
    g_openY = record.y;
    g_openWidth = record.width;
    g_openHeight = record.height;
    g_openFrameRate = record.frameRate;
    g_openPrescaleWidth = record.prescaleWidth;
    g_openPrescaleHeight = record.prescaleHeight;
    g_openWindowId = record.windowId;
}

RemoteWindowRecord TakeOpenWindowRequest()
{
    std::lock_guard<std::mutex> guard(HandOffLock());
    RemoteWindowRecord record;
    record.input = g_openInput;
    record.x = g_openX;
    record.y = g_openY;
    record.width = g_openWidth;
    record.height = g_openHeight;
    record.frameRate = g_openFrameRate;
    record.prescaleWidth = g_openPrescaleWidth;
    record.prescaleHeight = g_openPrescaleHeight;
    record.windowId = g_openWindowId;
    return record;
}

bool StopRequested() { return g_stopListening.load(std::memory_order_acquire) != 0; }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool RemoteRequestPending()
{
    // Also counts the layout-load flag, which is defined with the layout loading.
    return g_loadLayoutRequest.load() || g_closeAllRequest.load() || g_openWindowRequest.load() ||
           g_closeWindowRequest.load() || g_captureRequest.load() || g_listWindowsRequest.load() ||
           g_moveWindowRequest.load();
}
