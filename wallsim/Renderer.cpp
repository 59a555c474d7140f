#include "Renderer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "WindowPainter.h"
#include "XDisplayConnection.h"

namespace {

using Painters = std::map<Window, std::unique_ptr<WindowPainter>>;

// A display that could not be opened is tried again after this long.
constexpr std::int64_t kRetryNanos = 5000000000;
constexpr auto kQuiesceLimit = std::chrono::milliseconds(500);

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Attached(const std::vector<RenderTarget>& targets, Window window)
{
    return std::any_of(targets.begin(), targets.end(), [window](const RenderTarget& t) { return t.window == window; });
}

// Painters for exactly the attached windows; a window that cannot be painted
// keeps a dead painter until it is detached, so that it is not tried again.
void MatchPainters(XDisplayConnection& x, const std::vector<RenderTarget>& targets, Painters& painters)
{
    for (auto it = painters.begin(); it != painters.end();) {
        if (Attached(targets, it->first))
            ++it;
        else
            it = painters.erase(it);
    }
    for (const RenderTarget& t : targets) {
        if (painters.count(t.window))
            continue;
        auto painter = std::make_unique<WindowPainter>(x, t.window);
        painter->Begin();
        painters.emplace(t.window, std::move(painter));
    }
}

// Detached windows lose their painters, and windows attached again that
// could not be painted get another try.
void ForgetPainters(bool allDetached, const std::vector<unsigned long>& detached,
                    const std::vector<unsigned long>& attached, Painters& painters)
{
    if (allDetached)
        painters.clear();
    for (const Window w : detached)
        painters.erase(w);
    for (const Window w : attached) {
        const auto it = painters.find(w);
        if (it != painters.end() && it->second->Dead())
            painters.erase(it);
    }
}

void DispatchEvents(XDisplayConnection& x, Painters& painters)
{
    Display* d = x.Get();
    while (!x.Broken() && XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        const auto it = painters.find(e.xany.window);
        // Older than the painter: about an earlier window that had the same id.
        if (it == painters.end() || e.xany.serial < it->second->Since())
            continue;
        if (e.type == Expose)
            it->second->Exposed();
        else if (e.type == ConfigureNotify)
            it->second->Resized(e.xconfigure.width, e.xconfigure.height);
        else if (e.type == DestroyNotify)
            it->second->Destroyed();
    }
}

// Whole milliseconds from now until then, 0 when it has come.
int MillisecondsUntil(std::int64_t then, std::int64_t now)
{
    const std::int64_t wait = then - now;
    return wait <= 0 ? 0 : static_cast<int>((wait + 999999) / 1000000);
}

// Milliseconds until the first frame due; -1 when no window can be painted.
int UntilNextFrame(const Painters& painters, std::int64_t now)
{
    int wait = -1;
    for (const auto& p : painters) {
        if (p.second->Dead())
            continue;
        const int due = MillisecondsUntil(p.second->NextDue(), now);
        wait = wait < 0 ? due : std::min(wait, due);
    }
    return wait;
}

}  // namespace

Renderer::~Renderer() { Stop(); }

void Renderer::Start(std::mutex& wallLock, Collect collect)
{
    std::lock_guard<std::mutex> own(m_mutex);
    if (m_thread.joinable())
        return;
    m_wallLock = &wallLock;
    m_collect = std::move(collect);
    m_stop = false;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
        return;  // no thread: nothing is painted
    m_thread = std::thread(&Renderer::Run, this);
}

void Renderer::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> own(m_mutex);
        m_stop = true;
        thread = std::move(m_thread);
    }
    Wake();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> own(m_mutex);
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    m_wakeFd = -1;
}

void Renderer::Wake()
{
    std::lock_guard<std::mutex> own(m_mutex);
    m_changed = true;
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        (void)!write(m_wakeFd, &one, sizeof one);
    }
}

void Renderer::WindowAttached(unsigned long window)
{
    {
        std::lock_guard<std::mutex> own(m_mutex);
        if (!m_displayKnown) {
            const char* display = std::getenv("DISPLAY");
            m_display = display ? display : "";
            m_displayKnown = true;
        }
        if (m_thread.joinable())
            m_attached.push_back(window);
    }
    Wake();
}

void Renderer::WindowsDetached(const std::vector<unsigned long>& windows)
{
    {
        std::unique_lock<std::mutex> own(m_mutex);
        if (m_thread.joinable())
            m_detached.insert(m_detached.end(), windows.begin(), windows.end());
        m_changed = true;  // before the wait: the next pass copies the wall out again
        Quiesce(own);
    }
    Wake();
}

void Renderer::AllWindowsDetached()
{
    {
        std::unique_lock<std::mutex> own(m_mutex);
        m_allDetached = m_thread.joinable();
        m_changed = true;
        Quiesce(own);
    }
    Wake();
}

void Renderer::Quiesce(std::unique_lock<std::mutex>& own)
{
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return;
    m_stale = true;
    m_passEnded.wait_for(own, kQuiesceLimit, [this] { return !m_painting; });
}

bool Renderer::BeginPass(Pass& pass)
{
    // The wall is copied out only after a change. Copying it and marking the
    // pass begun happen under the wall lock together, so that a detach (made
    // under it) either comes first and is seen, or waits for this pass.
    std::unique_lock<std::mutex> wall(*m_wallLock, std::defer_lock);
    std::unique_lock<std::mutex> own(m_mutex);
    if (m_changed && !m_stop) {
        own.unlock();  // the wall lock comes first, as for every caller
        wall.lock();
        own.lock();
    }
    if (m_stop)
        return false;
    if (wall.owns_lock()) {
        m_changed = false;
        pass.targets = m_collect();
    }
    m_painting = true;
    m_stale = false;
    pass.display = m_display;
    pass.detached.clear();
    pass.detached.swap(m_detached);
    pass.allDetached = m_allDetached;
    m_allDetached = false;
    pass.attached.clear();
    pass.attached.swap(m_attached);
    return true;
}

void Renderer::EndPass()
{
    {
        std::lock_guard<std::mutex> own(m_mutex);
        m_painting = false;
    }
    m_passEnded.notify_all();
}

void Renderer::Wait(int xfd, int timeoutMs)
{
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {xfd, POLLIN, 0}};
    const int n = poll(fds, xfd >= 0 ? 2 : 1, timeoutMs);
    if (n > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t count = 0;
        (void)!read(m_wakeFd, &count, sizeof count);
    }
}

void Renderer::Run()
{
    std::unique_ptr<XDisplayConnection> x;
    Painters painters;
    std::int64_t retryAt = 0;
    Pass pass;
    while (BeginPass(pass)) {
        const std::vector<RenderTarget>& targets = pass.targets;
        const std::int64_t now = Now();
        if (x && x->Broken()) {
            painters.clear();
            x.reset();
            retryAt = now + kRetryNanos;
        }
        if (!x && !targets.empty() && now >= retryAt) {
            x = XDisplayConnection::Open(pass.display);
            if (!x)
                retryAt = now + kRetryNanos;
        }
        int timeoutMs = -1;
        if (x) {
            // Events first, so that those of a window about to go reach its own painter.
            DispatchEvents(*x, painters);
            ForgetPainters(pass.allDetached, pass.detached, pass.attached, painters);
            MatchPainters(*x, targets, painters);
            for (const RenderTarget& t : targets) {
                if (m_stale || x->Broken())
                    break;
                painters[t.window]->Paint(t, now);
            }
            // Done by the server before the pass counts as ended: a detach that
            // waited for this pass must not see one of its pictures land later,
            // over what another connection drew after it.
            XSync(x->Get(), False);
            timeoutMs = UntilNextFrame(painters, Now());
            if (XEventsQueued(x->Get(), QueuedAlready) > 0)
                timeoutMs = 0;
        } else if (!targets.empty() && !pass.display.empty()) {
            timeoutMs = MillisecondsUntil(retryAt, now);  // to try the display again
        }
        EndPass();
        Wait(x && !x->Broken() ? x->Fd() : -1, timeoutMs);
    }
    // Closing the connection also ends what the server kept for it.
    painters.clear();
    x.reset();
    EndPass();
}
