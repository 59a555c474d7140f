/*
 * Builds the paths tests use for wall configurations and wall libraries, and drives the
 * SimulatedWall life cycle. The constructor sets WALLSIM_CONFIG, WALLSIM_LOG, WALLSIM_CONTROL and
 * PANOPLY_VWAPI_LIBRARY through the environment guard before LoadVWAPI runs, then resolves the
 * control functions from the module the loader opened. Unload and the destructor undo these steps
 * in reverse order. WriteControl reaches the loaded library through the control FIFO in the
 * temporary folder.
 */
#include "SimulatedWall.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/DynamicLibrary.h"
#include "platform/FileDescriptor.h"

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so the fallback is used.
    return v && *v ? std::string(v) : fallback;
}

// The source tree from this file's own path: <source>/tests/support/SimulatedWall.cpp.
std::string SourceDirFromHere()
{
    // Three steps up from this file: support, then tests, then the source root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

}  // namespace

std::string TestWallPath(const std::string& name)
{
    return EnvOr("PANOPLY_SOURCE_DIR", SourceDirFromHere()) + "/tests/walls/" + name;
}

std::string WallLibraryPath(const std::string& name)
{
    // Without PANOPLY_BUILD_DIR, the build root is taken as the folder above the executable's
    // folder.
    return EnvOr("PANOPLY_BUILD_DIR", ExecutableFolder() + "/..") + "/lib/lib" + name + ".so";
}

SimulatedWall::SimulatedWall() : SimulatedWall(Options()) {}

SimulatedWall::SimulatedWall(const Options& options)
{
    m_environment.Set("WALLSIM_CONFIG", options.config);
    m_environment.Set("WALLSIM_LOG", options.log ? LogPath() : "");
    m_environment.Set("WALLSIM_CONTROL", options.control ? ControlPath() : "");
    m_environment.Set("PANOPLY_VWAPI_LIBRARY", options.library);

    // On failure m_loaded stays false, and Error() reports which of the two steps failed.
    if (!LoadVWAPI()) {
        m_error = "LoadVWAPI failed";
        return;
    }
    std::string missing;
    // Resolve appends each absent name with a leading space, so the error reads "missing:
    // wallsim_x wallsim_y".
    m_loaded = m_client.Resolve(&missing);
    if (!m_loaded)
        m_error = "missing:" + missing;
}

SimulatedWall::~SimulatedWall()
{
    // The library is unloaded before the environment it was loaded with is restored.
    Unload();
    m_environment.Restore();
}

void SimulatedWall::Unload()
{
    UnloadVWAPI();
    // A default WallSimClient holds only null pointers, so nothing can call into the unloaded
    // library through m_client.
    m_client = WallSimClient();
    m_loaded = false;
}

bool SimulatedWall::WriteControl(const std::string& line) const
{
    // Waits up to 2 s for the library's reader to have the FIFO open.
    int fd = -1;
    // 200 tries with 10 ms between them make the 2 s. A non-blocking write open of a FIFO fails
    // with ENXIO while no reader has it open; any other error ends the wait at once.
    for (int i = 0; i < 200 && fd < 0; ++i) {
        fd = open(ControlPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ENXIO)
            return false;
        if (fd < 0)
            usleep(10000);
    }
    if (fd < 0)
        return false;
    // Blocking is switched back on so a full pipe makes the write wait instead of failing with
    // EAGAIN.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, line + "\n");
    close(fd);
    return written;
}
