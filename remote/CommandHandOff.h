#pragma once
// The hand-off of remote requests to the GUI thread. A client thread takes the
// turn of its request kind, writes the parameters under the hand-off lock
// (g_layoutFileNameLock), raises the kind's flag and wakes the command timer;
// the timer serves at most one request per tick and clears the flag when the
// work, and any result, is complete. The client polls the flag every 100 ms
// (16 ms for the snapshot).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "RemoteWire.h"

// 1 once the main window closes: listeners stop, clients end.
extern std::atomic<int> g_stopListening;
// Raises g_stopListening and wakes the listeners waiting for a connection.
void StopListening();
// The eventfd that StopListening makes readable; it stays readable.
int ListenWakeDescriptor();

extern std::atomic<int> g_closeAllRequest;
extern std::atomic<int> g_openWindowRequest;
// The parameters of an open request: the fields of the client's record.
// Written only by StoreOpenWindowRequest and read only by TakeOpenWindowRequest.
extern std::int32_t g_openInput, g_openX, g_openY, g_openWidth, g_openHeight, g_openFrameRate, g_openPrescaleWidth,
    g_openPrescaleHeight, g_openWindowId;
// The client's side, with the hand-off lock held.
void StoreOpenWindowRequest(const RemoteWindowRecord& record);
// The GUI thread's side: takes the hand-off lock while it reads them back.
RemoteWindowRecord TakeOpenWindowRequest();
extern std::atomic<int> g_closeWindowRequest;
extern std::int32_t g_closeWindowId;
extern std::atomic<int> g_captureRequest;
extern std::int32_t g_captureInput;
extern std::atomic<int> g_listWindowsRequest;
extern std::vector<RemoteWindowRecord> g_listedWindows;
extern std::atomic<int> g_moveWindowRequest;
extern RemoteMoveRecord g_moveRecord;

// Held by the client threads while they read the binding's tables and by the
// close sequence while it shuts the binding down.
extern std::mutex g_remoteBindingLock;

// Whether any request flag is raised (the command timer keeps ticking).
bool RemoteRequestPending();

// Waits until the GUI thread has cleared the flag: sleeps pollMs, then looks.
// false when the program closes first.
template <typename Flag>
bool WaitForRequest(const std::atomic<Flag>& flag, int pollMs);
std::mutex& HandOffLock();
// Asks the GUI thread to run the command timer; it stops itself once nothing
// is pending. Replaceable for tests that have no main window.
extern void (*g_wakeCommandTimer)();
bool StopRequested();
void SleepMs(int ms);

// Posts one request and waits until it is served: takes the kind's turn, runs
// write under the hand-off lock, raises the flag, wakes the GUI thread and
// polls; then runs after (reading the result) while the turn is still held.
// false when the program closes before the request is served.
template <typename Flag, typename Write, typename After>
bool PostRequest(std::mutex& turn, std::atomic<Flag>& flag, int pollMs, Write write, After after)
{
    std::lock_guard<std::mutex> held(turn);
    {
        std::lock_guard<std::mutex> guard(HandOffLock());
        write();
        flag.store(Flag(1), std::memory_order_release);
    }
    g_wakeCommandTimer();
    if (!WaitForRequest(flag, pollMs))
        return false;
    after();
    return true;
}

template <typename Flag>
bool WaitForRequest(const std::atomic<Flag>& flag, int pollMs)
{
    do {
        SleepMs(pollMs);
        if (StopRequested())
            return false;
    } while (flag.load(std::memory_order_acquire));
    return true;
}
