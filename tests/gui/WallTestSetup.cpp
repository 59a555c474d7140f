/*
 * Helpers the in-process fixtures call to put a test on the simulated wall and take it off again.
 * Every variable goes through the EnvironmentGuard, so its Restore undoes them. The wall's windows
 * are found through the program's global window lists.
 */
#include "WallTestSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GuiTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/SimulatedWall.h"
#include "tests/support/TempDir.h"
#include "wall/GpuLabels.h"
#include "wall/IdentifyGPU.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"

namespace fs = std::filesystem;

std::string WallConfigPath(const std::string& wall)
{
    if (wall.empty())
        return "";
    // A leading '/' marks a path the test gives in full, which is kept as it is; any other name
    // goes through TestWallPath.
    return wall[0] == '/' ? wall : TestWallPath(wall);
}

void PointAtSimulatedWall(EnvironmentGuard& environment, const std::string& config, const std::string& log,
                          const std::string& libraryPath)
{
    environment.Set("WALLSIM_CONFIG", config);
    environment.Set("WALLSIM_LOG", log);
    environment.Set("PANOPLY_VWAPI_LIBRARY", libraryPath);
}

void PointAtTemporaryFolders(EnvironmentGuard& environment, const TempDir& folder)
{
    environment.Set("XDG_CONFIG_HOME", folder.File("config"));
    environment.Set("XDG_CONFIG_DIRS", folder.File("etc"));
    environment.Set("XDG_DATA_HOME", folder.File("data"));
}

bool CopyResources(const std::string& target)
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    if (!source) {
        ADD_FAILURE() << "PANOPLY_SOURCE_DIR is not set";
        return false;
    }
    // Without an error_code argument, fs::copy throws on failure, so only the missing variable
    // gives false.
    fs::copy(fs::path(source) / "resources", target, fs::copy_options::recursive);
    return true;
}

void CloseWallWindows()
{
    while (!g_frameList.IsEmpty()) {
        StreamFrame* frame = g_frameList.GetFirst()->GetData();
        // The frame leaves g_frameList before Close, so the next pass takes the next frame
        // whatever Close does with the list.
        g_frameList.DeleteObject(frame);
        frame->Close(true);
    }
    while (!g_previewFrameList.IsEmpty())
        g_previewFrameList.GetFirst()->GetData()->Close(true);
    CloseIdentifyWindows();
    ReleaseGpuLabels();
    PumpEvents();
}
