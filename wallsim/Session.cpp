#include "Session.h"

#include <cstdlib>
#include <vector>

#include "ControlCommands.h"
#include "platform/Event.h"

namespace {

const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The sessions of this load of the library. Ended sessions are kept until the
// unload, so that a thread still finishing a callback never meets a freed one.
struct Registry {
    std::mutex mutex;
    std::shared_ptr<Session> current;
    std::vector<std::shared_ptr<Session>> ended;
    bool unloading = false;
};

Registry g_registry;

// Defined after the registry so that it is built after it and destroyed before
// it: the wall comes up with the library and goes down with it.
struct LoadedLibrary {
    LoadedLibrary() { Session::Current(); }
    ~LoadedLibrary() { Session::Unload(); }
} g_loadedLibrary;

}  // namespace

std::shared_ptr<Session> Session::Current()
{
    std::lock_guard<std::mutex> lock(g_registry.mutex);
    if (!g_registry.current && !g_registry.unloading) {
        g_registry.current = std::make_shared<Session>();
        g_registry.current->Start();
    }
    return g_registry.current;
}

void Session::EndCurrent()
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(g_registry.mutex);
        session = g_registry.current;
    }
    if (!session)
        return;
    // Calls that arrive while the threads stop still find this session.
    session->Stop();
    std::lock_guard<std::mutex> lock(g_registry.mutex);
    if (g_registry.current == session)
        g_registry.current.reset();
    g_registry.ended.push_back(session);
}

void Session::Unload()
{
    {
        std::lock_guard<std::mutex> lock(g_registry.mutex);
        g_registry.unloading = true;
    }
    EndCurrent();
}

Session::~Session() { Stop(); }

void Session::Start()
{
    m_newStreamEvent = CreateEvent(false, false);  // auto reset: the program never resets it
    m_cameras.Start();
    const std::string control = Env("WALLSIM_CONTROL");
    if (!control.empty())
        m_fifo.Start(control, [this](const std::string& line) { RunControlCommand(*this, line); });
    std::lock_guard<std::mutex> lock(m_lock);
    GetWall();
    // Runs with the wall lock held; nothing is painted once the session ends.
    m_renderer.Start(
        m_lock, [this] { return m_wall && !m_ended ? CollectRenderTargets(*m_wall) : std::vector<RenderTarget>(); });
}

void Session::Stop()
{
    std::call_once(m_stopped, [this] {
        m_fifo.Stop();
        m_cameras.Stop();
        m_renderer.Stop();
        // The wall stays for calls still on their way; it goes with the session.
        std::lock_guard<std::mutex> lock(m_lock);
        m_ended = true;
        m_log.Close();
        if (m_newStreamEvent)
            CloseHandle(m_newStreamEvent);
        m_newStreamEvent = nullptr;
    });
}

Wall& Session::GetWall()
{
    if (!m_wall) {
        m_wall = std::make_unique<Wall>(WallConfigFromEnvironment());
        ++m_generation;
        if (!m_ended)
            m_log.Open(Env("WALLSIM_LOG"));
    }
    return *m_wall;
}

void Session::Reset()
{
    m_cameras.SetCallback(nullptr, nullptr);
    m_cameras.Clear();
    std::lock_guard<std::mutex> lock(m_lock);
    m_wall.reset();
    m_renderer.AllWindowsDetached();  // the windows went with the wall
    m_log.Close();
    if (m_newStreamEvent)
        ResetEvent(m_newStreamEvent);
}
