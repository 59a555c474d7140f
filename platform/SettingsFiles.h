#pragma once
// Numbers kept between runs, in INI files (see RegistryFile.h for the text):
// the current user's in $XDG_CONFIG_HOME/Kestrova/registry.ini (default
// ~/.config), the local machine's in the first folder of $XDG_CONFIG_DIRS
// (default /etc/xdg) under the same name. The folders are looked up at each
// call. The local machine's file is only ever read.
//
// A number from 0 to 4294967295 is stored as decimal text under a key path
// ("SOFTWARE\Kestrova\Panoply-Manager"); a stored text that is not such a
// number reads as absent. Leading, trailing and doubled '\' in a key path do
// not count. All calls are thread-safe; a write replaces the whole file at once.
#include <cstdint>
#include <optional>
#include <string>

// The number under keyPath, looked for first in the current user's file and
// then in the local machine's: the first file that holds it decides; a file
// that has the key without the number (or with a text that is no number) does
// not end the search.
std::optional<std::uint32_t> ReadSettingNumber(const std::string& keyPath, const std::string& name);

enum class SettingWrite {
    Written,
    Refused,        // no key path, or a key path or name that a line cannot hold
    UnknownFolder,  // the current user's folder cannot be known
    Unwritable,     // the current user's file cannot be read or written
};

// Sets the number in the current user's file (SetValue of RegistryFile.h: a
// section of the key is made when there is none). Refused: a key path with a control character, one that names no
// key, or a name that a line "Name=Value" cannot hold (IsStorableValueName).
SettingWrite WriteSettingNumber(const std::string& keyPath, const std::string& name, std::uint32_t value);

// Removes the temporary files that a run killed while it wrote the current
// user's file left beside it (RemoveLeftRegistryTemporaries, under the file's
// lock). Returns how many were removed.
int RemoveLeftUserSettingsTemporaries();

// The current user's file; false when it cannot be known (neither
// $XDG_CONFIG_HOME nor $HOME).
bool UserSettingsFile(std::string& path);
// The local machine's file.
std::string MachineSettingsFile();
