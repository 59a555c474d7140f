#pragma once
// The library's render thread: paints every attached window of the open
// streams through the wall's own X connection (opened on the first attach,
// from $DISPLAY), at each stream's rendered rate. It takes the wall lock only
// to copy out what to paint, and only after it was told of a change (Wake and
// the attach and detach calls), never while talking to X. Without a display
// it paints nothing and fails nothing.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RenderTarget.h"

class Renderer {
public:
    // Called with the wall lock held: what to paint now.
    using Collect = std::function<std::vector<RenderTarget>()>;

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Start(std::mutex& wallLock, Collect collect);
    // Ends the thread and closes the connection; never waits on the X server
    // for more than the request in flight.
    void Stop();

    // What to paint may have changed: look again now. Nothing else makes the
    // thread copy out the wall again, so every change of a picture calls it
    // (a stream's settings, signal or status, the rendering switch).
    void Wake();
    // A window was attached (again): the first one fixes the display to use;
    // one that could not be painted before is tried again.
    void WindowAttached(unsigned long window);
    // Call with the wall lock held after windows were detached (close, reset
    // and rendering off detach all): returns once no frame copied out before
    // is being painted (or after half a second), so that nothing more reaches
    // them; a window attached again afterwards starts afresh, even when the
    // server gave its id to a new window.
    void WindowsDetached(const std::vector<unsigned long>& windows);
    void AllWindowsDetached();

private:
    // What a pass works on, copied out under the locks.
    struct Pass {
        std::vector<RenderTarget> targets;  // as of the last change
        std::string display;
        std::vector<unsigned long> detached;  // since the last pass
        bool allDetached = false;
        std::vector<unsigned long> attached;  // since the last pass
    };

    void Run();
    // Copies out the pass and marks it begun; false once stopping.
    bool BeginPass(Pass& pass);
    void EndPass();
    void Quiesce(std::unique_lock<std::mutex>& own);
    // Waits for a wake-up, the X connection (xfd, -1 for none) or the timeout (-1: none).
    void Wait(int xfd, int timeoutMs);

    std::mutex* m_wallLock = nullptr;
    Collect m_collect;

    std::mutex m_mutex;
    std::condition_variable m_passEnded;
    bool m_painting = false;
    bool m_stop = false;
    bool m_changed = true;  // the wall may differ from the targets copied out last
    bool m_displayKnown = false;
    std::string m_display;
    std::vector<unsigned long> m_detached;
    bool m_allDetached = false;
    std::vector<unsigned long> m_attached;
    int m_wakeFd = -1;
    std::atomic<bool> m_stale{false};  // the pass under way paints what is no longer attached
    std::thread m_thread;
};
