#include "PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kStartTimeout = 20s;

// Ends the process (with group, its whole process group): SIGTERM, then
// SIGKILL when it lingers.
void Stop(pid_t& pid, bool group = false)
{
    if (pid <= 0)
        return;
    const pid_t target = group ? -pid : pid;
    kill(target, SIGTERM);
    const auto until = Clock::now() + 5s;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= until) {
            kill(target, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (group)
        kill(target, SIGKILL);  // what the group's leader left behind
    pid = -1;
}

bool Exited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// The environment with DISPLAY replaced.
std::vector<std::string> EnvironmentWithDisplay(const std::string& display)
{
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            out.emplace_back(*e);
    if (!display.empty())
        out.push_back("DISPLAY=" + display);
    return out;
}

// X errors on a display we only look at must not end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The root window names a window manager's check window (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerManages(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

struct ManagerEntry {
    WindowManagerKind kind;
    const char* name;
};
const ManagerEntry kManagers[] = {
    {WindowManagerKind::Openbox, "openbox"},
    {WindowManagerKind::Xfwm4, "xfwm4"},
    {WindowManagerKind::Metacity, "metacity"},
    {WindowManagerKind::Fluxbox, "fluxbox"},
    {WindowManagerKind::I3, "i3"},
};

}  // namespace

WindowManagerKind TestWindowManager()
{
    const char* chosen = std::getenv("PANOPLY_TEST_WINDOW_MANAGER");
    for (const ManagerEntry& entry : kManagers)
        if (chosen && std::strcmp(chosen, entry.name) == 0)
            return entry.kind;
    return WindowManagerKind::Openbox;
}

const char* WindowManagerName(WindowManagerKind kind)
{
    for (const ManagerEntry& entry : kManagers)
        if (entry.kind == kind)
            return entry.name;
    return "openbox";
}

PrivateDisplay::PrivateDisplay(const std::string& screen)
{
    // Xvfb picks a free display number itself and writes it to the pipe once
    // it accepts connections: no guessed number can clash with another server.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(pipeFds[1]);
    const char* const argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    m_server = Spawn(argv, "xvfb.log");  // inherits the write end: no close-on-exec flag
    close(pipeFds[1]);
    if (m_server <= 0) {
        close(pipeFds[0]);
        return;
    }

    std::string number;
    const auto until = Clock::now() + kStartTimeout;
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p = {pipeFds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;  // the server ended before it was ready
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos || number.find_first_not_of("0123456789\n") != std::string::npos) {
        m_error = "Xvfb did not start: " + Log("xvfb.log");
        Stop(m_server);
        return;
    }
    const std::string name = ":" + number.substr(0, number.find('\n'));

    // Ready by its own word; a first connection proves it.
    XSetErrorHandler(IgnoreXError);
    Display* display = XOpenDisplay(name.c_str());
    if (!display) {
        m_error = "Xvfb reported " + name + " but refuses connections: " + Log("xvfb.log");
        Stop(m_server);
        return;
    }
    XCloseDisplay(display);
    m_name = name;
}

PrivateDisplay::~PrivateDisplay()
{
    Stop(m_windowManager, true);
    Stop(m_server);
}

bool PrivateDisplay::StartWindowManager() { return StartWindowManager(TestWindowManager()); }

bool PrivateDisplay::StartWindowManager(WindowManagerKind kind)
{
    if (!Ok())
        return false;
    if (m_windowManager > 0)
        return kind == m_kind;
    m_kind = kind;
    const std::string name = WindowManagerName(kind);
    const std::string log = name + ".log";
    // No session manager, and the system's configuration, never a user's own.
    const std::string i3Config = m_dir.File("i3.config");
    switch (kind) {
    case WindowManagerKind::Openbox: {
        const char* const argv[] = {"openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml", nullptr};
        m_windowManager = Spawn(argv, log, true);
        break;
    }
    case WindowManagerKind::Xfwm4: {
        // Its settings live behind a session bus: one of its own, gone with it.
        const char* const argv[] = {"dbus-run-session",    "--",   "xfwm4", "--compositor=on", "--vblank=off",
                                    "--sm-client-disable", nullptr};
        m_windowManager = Spawn(argv, log, true);
        break;
    }
    case WindowManagerKind::Metacity: {
        const char* const argv[] = {"dbus-run-session", "--", "metacity", "--sm-disable", nullptr};
        m_windowManager = Spawn(argv, log, true);
        break;
    }
    case WindowManagerKind::Fluxbox: {
        const char* const argv[] = {"fluxbox", nullptr};
        m_windowManager = Spawn(argv, log, true);
        break;
    }
    case WindowManagerKind::I3: {
        // The packaged configuration starts a bar and asks questions: a bare one.
        std::ofstream(i3Config) << "# test\nfocus_follows_mouse no\n";
        const char* const argv[] = {"i3", "-c", i3Config.c_str(), nullptr};
        m_windowManager = Spawn(argv, log, true);
        break;
    }
    }
    if (m_windowManager <= 0)
        return false;
    Display* display = XOpenDisplay(m_name.c_str());
    if (!display) {
        m_error = "cannot connect to " + m_name;
        return false;
    }
    const auto until = Clock::now() + kStartTimeout;
    bool manages = false;
    while (!(manages = WindowManagerManages(display)) && Clock::now() < until && !Exited(m_windowManager))
        std::this_thread::sleep_for(20ms);
    XCloseDisplay(display);
    if (!manages) {
        m_error = name + " did not take the screen: " + Log(log);
        Stop(m_windowManager, true);
    }
    return manages;
}

pid_t PrivateDisplay::Spawn(const char* const* argv, const std::string& log, bool newGroup)
{
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    const std::string logPath = m_dir.File(log);
    std::vector<std::string> env = EnvironmentWithDisplay(m_name);
    std::vector<char*> envPointers;
    for (std::string& e : env)
        envPointers.push_back(e.data());
    envPointers.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        // A test killed by its timeout takes its servers with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
        if (newGroup)
            setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvpe(argv[0], const_cast<char* const*>(argv), envPointers.data());
        _exit(127);
    }
    return pid;
}

std::string PrivateDisplay::Log(const std::string& file) const
{
    std::ifstream in(m_dir.File(file));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
