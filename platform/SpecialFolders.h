#pragma once
// Folders of the XDG base-directory layout that stand in for the Windows
// special folders. A variable counts only when it holds an absolute path (a
// relative one is ignored, as the XDG rules ask); trailing '/' are dropped.
#include <string>

// The common application-data folder: $XDG_DATA_HOME, else $HOME/.local/share.
// false (and path empty) when neither variable gives an absolute path.
bool GetCommonAppDataFolder(std::string& path);

// The current user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
// false (and path empty) when neither variable gives an absolute path.
bool GetUserConfigFolder(std::string& path);

// The machine's configuration folder: the first absolute entry of the
// colon-separated $XDG_CONFIG_DIRS, else /etc/xdg. Always known.
std::string GetMachineConfigFolder();
