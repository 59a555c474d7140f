#include "SimulatedWall.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/DynamicLibrary.h"

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// The source tree from this file's own path: <source>/tests/support/SimulatedWall.cpp.
std::string SourceDirFromHere()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

}  // namespace

std::string TestWallPath(const std::string& name)
{
    return EnvOr("PANOPLY_SOURCE_DIR", SourceDirFromHere()) + "/tests/walls/" + name;
}

std::string WallLibraryPath(const std::string& name)
{
    return EnvOr("PANOPLY_BUILD_DIR", ExecutableFolder() + "/..") + "/lib/lib" + name + ".so";
}

SimulatedWall::SimulatedWall() : SimulatedWall(Options()) {}

SimulatedWall::SimulatedWall(const Options& options)
{
    if (options.config.empty())
        Unset("WALLSIM_CONFIG");
    else
        Set("WALLSIM_CONFIG", options.config);
    if (options.log)
        Set("WALLSIM_LOG", LogPath());
    else
        Unset("WALLSIM_LOG");
    if (options.control)
        Set("WALLSIM_CONTROL", ControlPath());
    else
        Unset("WALLSIM_CONTROL");
    if (options.library.empty())
        Unset("PANOPLY_VWAPI_LIBRARY");
    else
        Set("PANOPLY_VWAPI_LIBRARY", options.library);

    if (!LoadVWAPI()) {
        m_error = "LoadVWAPI failed";
        return;
    }
    std::string missing;
    m_loaded = m_client.Resolve(&missing);
    if (!m_loaded)
        m_error = "missing:" + missing;
}

SimulatedWall::~SimulatedWall()
{
    Unload();
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->was)
            setenv(it->name.c_str(), it->value.c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
}

void SimulatedWall::Unload()
{
    UnloadVWAPI();
    m_client = WallSimClient();
    m_loaded = false;
}

void SimulatedWall::Set(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    m_saved.push_back(SavedVariable{name, old != nullptr, old ? old : ""});
    setenv(name, value.c_str(), 1);
}

void SimulatedWall::Unset(const char* name)
{
    const char* old = std::getenv(name);
    m_saved.push_back(SavedVariable{name, old != nullptr, old ? old : ""});
    unsetenv(name);
}

bool SimulatedWall::WriteControl(const std::string& line) const
{
    // Waits up to 2 s for the library's reader to have the FIFO open.
    int fd = -1;
    for (int i = 0; i < 200 && fd < 0; ++i) {
        fd = open(ControlPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ENXIO)
            return false;
        if (fd < 0)
            usleep(10000);
    }
    if (fd < 0)
        return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return done == text.size();
}
