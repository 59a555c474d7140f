// Numbers kept between runs, in INI files (see SettingsFiles.h).
#include "SettingsFiles.h"

#include "RegistryFile.h"
#include "SpecialFolders.h"

namespace {

// True when any byte is below 0x20 or is DEL (0x7F); the byte is read as unsigned, so bytes from
// 0x80 up (UTF-8) pass.
bool HasControlCharacter(const std::string& text)
{
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

// A decimal number from 0 to 4294967295, nothing else.
std::optional<std::uint32_t> ParseNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The bound is checked after each digit, so value never exceeds 4294967295 * 10 + 9 and
        // fits in 64 bits: "4294967296" fails at its last digit. Leading zeros are accepted ("007"
        // reads as 7); a sign or a space is not.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::string FileIn(const std::string& folder)
{
    // A folder of "/" gives "/Kestrova/registry.ini" rather than a path starting with "//".
    return (folder == "/" ? std::string() : folder) + "/Kestrova/registry.ini";
}

}  // namespace

bool UserSettingsFile(std::string& path)
{
    std::string folder;
    if (!GetUserConfigFolder(folder))
        return false;
    path = FileIn(folder);
    return true;
}

std::string MachineSettingsFile() { return FileIn(GetMachineConfigFolder()); }

std::optional<std::uint32_t> ReadSettingNumber(const std::string& keyPath, const std::string& name)
{
    // Reading checks only that the name is not empty, not IsStorableValueName as writing does.
    if (name.empty() || HasControlCharacter(keyPath))
        return std::nullopt;
    const std::string key = NormaliseKeyPath(keyPath);
    // The user's file comes first; when the user's folder cannot be known, only the machine's file
    // is tried.
    for (const bool machine : {false, true}) {
        std::string file;
        if (machine)
            file = MachineSettingsFile();
        else if (!UserSettingsFile(file))
            continue;
        RegistryDocument document;
        bool exists = false;
        std::string text;
        // A file that fails to load, or lacks the value, is passed over rather than ending the
        // search.
        if (!LoadRegistryFile(file, document, exists) || !document.FindValue(key, name, text))
            continue;
        // Stored text that is no number also falls through, so the machine's file can still
        // answer.
        if (const std::optional<std::uint32_t> value = ParseNumber(text))
            return value;
    }
    return std::nullopt;
}

SettingWrite WriteSettingNumber(const std::string& keyPath, const std::string& name, std::uint32_t value)
{
    const std::string key = NormaliseKeyPath(keyPath);
    // The key is tested after normalising, so a path made only of '\' gives an empty key and is
    // Refused; control characters are tested on the raw path.
    if (HasControlCharacter(keyPath) || key.empty() || !IsStorableValueName(name))
        return SettingWrite::Refused;
    std::string file;
    if (!UserSettingsFile(file))
        return SettingWrite::UnknownFolder;
    RegistryFileUpdate update(file);
    if (!update.Ok())
        return SettingWrite::Unwritable;
    // std::to_string writes plain decimal with no sign or leading zeros, which ParseNumber reads
    // back as the same value.
    update.Document().SetValue(key, name, std::to_string(value));
    return update.Save() ? SettingWrite::Written : SettingWrite::Unwritable;
}

int RemoveLeftUserSettingsTemporaries()
{
    std::string file;
    // When the user's folder cannot be known, nothing is looked at and 0 is returned.
    return UserSettingsFile(file) ? RemoveLeftRegistryTemporaries(file) : 0;
}
