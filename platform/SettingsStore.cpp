// The program's two settings (see SettingsStore.h).
#include "SettingsStore.h"

#include <string>

#include "SettingsFiles.h"

namespace {

// The trailing '\' lets a board number be appended directly: board 3 gives
// "SOFTWARE\Kestrova\Panoply-Manager\3\".
const char kProgramKey[] = "SOFTWARE\\Kestrova\\Panoply-Manager\\";

}  // namespace

std::optional<std::uint32_t> SettingsStore::ReadEasyMode() const { return ReadSettingNumber(kProgramKey, "EasyMode"); }

bool SettingsStore::WriteEasyMode(bool easyMode) const
{
    // Any outcome other than Written, including Refused, reads as false.
    return WriteSettingNumber(kProgramKey, "EasyMode", easyMode ? 1 : 0) == SettingWrite::Written;
}

std::optional<std::uint32_t> SettingsStore::ReadBoardIpMode(std::int32_t board) const
{
    // A negative board number yields a subkey such as "-1".
    return ReadSettingNumber(kProgramKey + std::to_string(board) + "\\", "IPMode");
}

int SettingsStore::RemoveLeftTemporaries() const { return RemoveLeftUserSettingsTemporaries(); }
