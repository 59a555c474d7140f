// Starting programs without a shell (see Shell.h).
#include "Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// posix_spawn attributes and file actions, released on every path.
class SpawnSetup {
public:
    SpawnSetup()
    {
        m_ok = posix_spawnattr_init(&m_attr) == 0;
        if (!m_ok)
            return;
        m_actionsOk = posix_spawn_file_actions_init(&m_actions) == 0;
        m_ok = m_actionsOk && Configure();
    }
    ~SpawnSetup()
    {
        if (m_actionsOk)
            posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Ok() const { return m_ok; }
    const posix_spawnattr_t* Attributes() const { return &m_attr; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    bool Configure()
    {
        // Signals: nothing blocked, every disposition back to its default (an
        // ignored SIGPIPE or SIGCHLD of this process must not reach the child).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
        return posix_spawnattr_setsigmask(&m_attr, &none) == 0 && posix_spawnattr_setsigdefault(&m_attr, &all) == 0 &&
               posix_spawnattr_setflags(&m_attr, flags) == 0 &&
               // Standard input from /dev/null; no descriptor above standard
               // error (listening sockets, log files) leaks into the child.
               posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0;
    }

    posix_spawnattr_t m_attr;
    posix_spawn_file_actions_t m_actions;
    bool m_ok = false;
    bool m_actionsOk = false;
};

void Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool StartProgram(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return false;
    SpawnSetup setup;
    if (!setup.Ok())
        return false;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], setup.Actions(), setup.Attributes(), args.data(), environ) != 0)
        return false;
    try {
        std::thread(Reap, pid).detach();
    } catch (...) {
        // No thread to spare: the child stays unreaped until this process ends.
    }
    return true;
}

std::string ShellOpenArgument(const std::string& target)
{
    if (!target.empty() && target[0] == '-')
        return "./" + target;
    return target;
}

bool ShellExecuteOpen(const std::string& target)
{
    if (target.empty())
        return false;
    return StartProgram({"xdg-open", ShellOpenArgument(target)});
}
