/*
 * Starts the program with posix_spawn in a process group of its own, giving it the test's
 * environment minus the variables the harness decides, then those variables pointed into the run's
 * temporary folder. Running, WaitForExit, Kill and the destructor share m_pid and m_end: Running
 * polls waitpid without blocking and records the end through Reap, so the status is collected once
 * and then read from m_end. The constructor fills the working folder before Start, so a test can
 * change it first. Separately, stderr text is stripped of sanitizer lines and command lines are
 * written to the simulated wall's control FIFO.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/DynamicLibrary.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both give the fallback.
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// The variables the harness decides; the rest of the test's environment is passed on.
const std::set<std::string> kOwnVariables = {
    "XDG_CONFIG_HOME",
    "XDG_CONFIG_DIRS",
    "XDG_DATA_HOME",
    "WALLSIM_CONFIG",
    "WALLSIM_LOG",
    "WALLSIM_CONTROL",
    "PANOPLY_SHUTDOWN_COMMAND",
    "PANOPLY_SHUTDOWN_RECORD",
    "PANOPLY_VWAPI_LIBRARY",
    "LD_LIBRARY_PATH",
    "PANOPLY_SERVER_PORT",
    "PANOPLY_PREVIEW_PORT",
    "PANOPLY_REMOTE_ADDRESS",
};

// The name is the text before the first '='; keepLibraryPath passes the test's LD_LIBRARY_PATH on,
// and a run without the wall library drops it so the loader cannot find the library through it.
std::vector<std::string> InheritedEnvironment(bool keepLibraryPath)
{
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (kOwnVariables.count(name) == 0 || (keepLibraryPath && name == "LD_LIBRARY_PATH"))
            out.push_back(entry);
    }
    return out;
}

// The pointers point into the strings' own buffers and end with the null that posix_spawn expects;
// texts must outlive the result and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& t : texts)
        out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string E2ESourceDir()
{
    // Three parents of this file's path: tests/e2e, tests, then the source root.
    return EnvOr("PANOPLY_SOURCE_DIR", fs::path(__FILE__).parent_path().parent_path().parent_path().string());
}

namespace {

std::string BuildDir() { return EnvOr("PANOPLY_BUILD_DIR", ExecutableFolder() + "/.."); }

}  // namespace

std::string ProgramPath() { return BuildDir() + "/bin/panoply-manager"; }

std::string ProgramEnd::Describe() const
{
    if (!ended)
        return "still running";
    if (exited)
        return "exit status " + std::to_string(code);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

ProgramRun::ProgramRun()
{
    // The throwing form of fs::copy: a missing resources/ folder fails the construction.
    fs::copy(E2ESourceDir() + "/resources", WorkDir(), fs::copy_options::recursive);
    for (const char* folder : {"config", "xdg", "data", "bin"})
        fs::create_directories(m_dir.File(folder));
}

ProgramRun::~ProgramRun()
{
    // Running reaps a program that has already ended, so only a live one is killed.
    if (Started() && Running())
        Kill();
}

bool ProgramRun::Start(const ProgramOptions& options, std::string* error)
{
    std::string program = ProgramPath();
    if (!FileExists(program)) {
        *error = program + " does not exist: build the target panoply-manager";
        return false;
    }
    if (options.withoutWallLibrary || options.fromProgramFolder) {
        // The loader looks beside the executable and in ../lib/: a copy in an
        // empty folder has neither.
        const std::string copy = m_dir.File("bin/panoply-manager");
        std::error_code ec;
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            *error = "cannot copy the program: " + ec.message();
            return false;
        }
        program = copy;
    }

    // The inherited part holds none of kOwnVariables (LD_LIBRARY_PATH aside, which is never added
    // here), so each variable added below appears once.
    std::vector<std::string> env = InheritedEnvironment(!options.withoutWallLibrary);
    env.push_back("XDG_CONFIG_HOME=" + m_dir.File("config"));
    env.push_back("XDG_CONFIG_DIRS=" + m_dir.File("xdg"));
    env.push_back("XDG_DATA_HOME=" + DataDir());
    env.push_back("WALLSIM_LOG=" + WallLogPath());
    env.push_back("WALLSIM_CONTROL=" + ControlPath());
    // No run of the program may ever power the machine off.
    env.push_back("PANOPLY_SHUTDOWN_COMMAND=" + E2ESourceDir() + "/scripts/record-shutdown");
    env.push_back("PANOPLY_SHUTDOWN_RECORD=" + ShutdownRecordPath());
    if (!options.wallConfig.empty())
        env.push_back("WALLSIM_CONFIG=" + options.wallConfig);
    if (!options.library.empty())
        env.push_back("PANOPLY_VWAPI_LIBRARY=" + options.library);
    else if (options.fromProgramFolder && !options.withoutWallLibrary)
        env.push_back("PANOPLY_VWAPI_LIBRARY=" + BuildDir() + "/lib/libksvvwd.so");
    if (!options.defaultPorts) {
        // A port of 0 means no port could be reserved.
        if (ServerPort() == 0 || PreviewPort() == 0) {
            *error = "no free port on 127.0.0.1 for the remote control";
            return false;
        }
        env.push_back("PANOPLY_SERVER_PORT=" + std::to_string(ServerPort()));
        env.push_back("PANOPLY_PREVIEW_PORT=" + std::to_string(PreviewPort()));
        env.push_back("PANOPLY_REMOTE_ADDRESS=127.0.0.1");
    }

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // glibc's extension: the child changes to the working folder before exec, leaving the test's
    // own folder unchanged.
    posix_spawn_file_actions_addchdir_np(&actions, WorkDir().c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncated on each Start, so Stderr shows only this run's output.
    posix_spawn_file_actions_addopen(&actions, 1, m_dir.File("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, m_dir.File("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that a kill also reaches anything it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which Kill addresses as -m_pid.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        *error = "posix_spawn " + program + ": " + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    // A fresh end, so a second Start does not report the previous run's end.
    m_end = ProgramEnd();
    return true;
}

void ProgramRun::Reap(int status)
{
    m_end.ended = true;
    m_end.exited = WIFEXITED(status);
    // A program ended by a signal keeps code -1; one that exited keeps signal 0.
    m_end.code = m_end.exited ? WEXITSTATUS(status) : -1;
    m_end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool ProgramRun::Running()
{
    if (!Started() || m_end.ended)
        return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs; ECHILD means it was already reaped, so it counts as
    // ended with no status known.
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid)
        Reap(status);
    else if (r < 0 && errno == ECHILD)
        m_end.ended = true;
    return !m_end.ended;
}

ProgramEnd ProgramRun::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Polls every 20 ms; on timeout the returned end still has ended false.
    while (Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return m_end;
}

void ProgramRun::Kill()
{
    if (!Running())
        return;
    // The negative pid sends SIGKILL to the whole group; the blocking wait is retried when a
    // signal interrupts it.
    kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    Reap(status);
}

std::string ProgramRun::Stderr() const { return ReadTextFile(m_dir.File("stderr.txt")); }

std::string ProgramRun::ProgramErrors() const { return WithoutSanitizerLines(Stderr()); }

namespace {

// "==1234==..."
bool SanitizerPrefixed(const std::string& line)
{
    // Two '=', at least one digit, two '=': "==4711==WARNING" stops its digits at 6 and matches,
    // while "====x" fails because no digit lies between.
    if (line.size() < 5 || line.compare(0, 2, "==") != 0)
        return false;
    std::size_t at = 2;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
        ++at;
    return at > 2 && line.compare(at, 2, "==") == 0;
}

// Ten or more dashes alone; such a line of the program is kept unless "Suppressions used:" follows
// it.
bool Rule(const std::string& line) { return line.size() >= 10 && line.find_first_not_of('-') == std::string::npos; }

}  // namespace

std::string WithoutSanitizerLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // getline drops the last line's newline, so whether the text ended in one is kept here and
    // restored when writing.
    const bool endsInNewline = !text.empty() && text.back() == '\n';
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The leak checker's table between two rules: "Suppressions used:", a
        // heading and a row per suppression; an empty line follows it.
        if (Rule(lines[i]) && i + 1 < lines.size() && lines[i + 1] == "Suppressions used:") {
            // end stops on the closing rule, or past the last line when there is none, dropping
            // the rest; the test's table of seven lines, rule to empty line, leaves "".
            std::size_t end = i + 2;
            while (end < lines.size() && !Rule(lines[end]))
                ++end;
            i = end;
            if (i + 1 < lines.size() && lines[i + 1].empty())
                ++i;
            continue;
        }
        if (SanitizerPrefixed(lines[i]))
            continue;
        out += lines[i];
        // Every kept line gets its newline back except a last one that had none: "==1==note\nlast"
        // gives "last".
        if (i + 1 < lines.size() || endsInNewline)
            out += '\n';
    }
    return out;
}

bool ProgramRun::SendWallCommand(const std::string& line) const
{
    const std::string fifo = ControlPath();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        // A non-blocking open for writing fails while no reader has the FIFO open, so it is
        // retried every 20 ms for 10 s rather than blocking; the do-while tries at least once.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const std::string text = line + "\n";
            // A write that is short or fails returns false without a retry.
            const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            close(fd);
            return written;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}
