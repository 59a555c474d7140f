#pragma once
// What the in-process fixtures share to put a test on the simulated wall: the
// environment the loader and the wall read, the program's folders in a
// temporary one, the user interface copied from the source tree, and the
// closing of every window the wall code opened.
#include <string>

class EnvironmentGuard;
class TempDir;

// The wall a test names: tests/walls/<wall>, a path of its own when it begins
// with '/', and "" (the variable unset) for the built-in wall of 2 x 2 outputs.
std::string WallConfigPath(const std::string& wall);

// The loader finds the library at libraryPath; the wall reads config (a path,
// "" for the built-in one) and writes each call into log.
void PointAtSimulatedWall(EnvironmentGuard& environment, const std::string& config, const std::string& log,
                          const std::string& libraryPath);

// The current user's and the local machine's registry and the data folder in
// folder's "config", "etc" and "data".
void PointAtTemporaryFolders(EnvironmentGuard& environment, const TempDir& folder);

// Copies resources/ of the source tree to target; false, after a failure was
// added, without PANOPLY_SOURCE_DIR.
bool CopyResources(const std::string& target);

// Closes every stream, preview and identify window and the GPU labels, and
// runs the events that destroy them.
void CloseWallWindows();
