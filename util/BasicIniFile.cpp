/*
 * Reads an INI file once into a map from section name to key-value map, and answers every getter
 * from that map through Find, without touching the file again. Each line is trimmed; blank lines
 * and lines starting with ';' are skipped, "[name]" opens a section, and "key = value" is split at
 * the first '='. Sections and keys come back in ascending byte order because both levels are
 * std::map.
 */
#include "util/BasicIniFile.h"

#include "util/KsvException.h"
#include "util/StringHelp.h"

#include <fstream>

namespace KsvUtil {

// The result of Load is not checked here, so a file that cannot be read behaves as an empty one in
// which every getter reports missing.
BasicIniFile::BasicIniFile(const std::string& path) : m_path(path) { Load(); }

bool BasicIniFile::Load()
{
    // Each load starts afresh, so that reloading a changed file drops removed keys.
    m_sections.clear();

    // Binary mode keeps a '\r' at each line end, and Trim then removes it, so files with CRLF line
    // ends read the same as LF files.
    std::ifstream file(m_path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;

    std::map<std::string, std::map<std::string, std::string>> sections;
    std::map<std::string, std::string>* current = nullptr;  // none before the first section
    std::string raw;
    while (std::getline(file, raw)) {
        const std::string line = StringHelp::Trim(raw);
        if (line.empty() || line.front() == ';')
            continue;

        // A header that trims to nothing, such as "[ ]", sets current to null, so the keys under
        // it are dropped until the next named section. A repeated section name reopens the same
        // map through operator[], so its keys merge.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string name = StringHelp::Trim(line.substr(1, line.size() - 2));
            current = name.empty() ? nullptr : &sections[name];
            continue;
        }

        // Only the first '=' splits, so "a = b=c" stores "b=c" under "a". A later duplicate key
        // overwrites the earlier one.
        const std::string::size_type equals = line.find('=');
        if (current == nullptr || equals == std::string::npos)
            continue;
        (*current)[StringHelp::Trim(line.substr(0, equals))] = StringHelp::Trim(line.substr(equals + 1));
    }
    // A read error (a directory opens but cannot be read) counts as not opened,
    // rather than passing off a partial read as the file's contents.
    if (file.bad())
        return false;

    // The new contents are swapped in only after the whole file has been read; on any failure
    // m_sections stays as the clear above left it.
    m_sections.swap(sections);
    return true;
}

// The pointer it returns points into m_sections and stays valid only until the next Load.
const std::string* BasicIniFile::Find(const std::string& section, const std::string& key) const
{
    const auto sectionIt = m_sections.find(section);
    if (sectionIt == m_sections.end())
        return nullptr;
    const auto keyIt = sectionIt->second.find(key);
    if (keyIt == sectionIt->second.end())
        return nullptr;
    return &keyIt->second;
}

bool BasicIniFile::GetString(const std::string& section, const std::string& key, std::string& value,
                             const std::string& defaultValue) const
{
    const std::string* text = Find(section, key);
    // A key that is present with an empty value counts as found and yields "", not the default.
    value = text != nullptr ? *text : defaultValue;
    return text != nullptr;
}

bool BasicIniFile::GetInt(const std::string& section, const std::string& key, std::int32_t& value,
                          std::int32_t defaultValue) const
{
    const std::string* text = Find(section, key);
    if (text != nullptr) {
        try {
            // With forceHex false, "0x1f" and "ff" read as hexadecimal and "12" as decimal. "fast"
            // contains hex letters, so it takes the hex path and throws at the 's', and the
            // default is used.
            value = StringHelp::StringToInt(*text, false);
            return true;
        } catch (const StringHelpException&) {
            // A bad number reads as missing.
        }
    }
    value = defaultValue;
    return false;
}

bool BasicIniFile::GetUInt(const std::string& section, const std::string& key, std::uint32_t& value,
                           std::uint32_t /*defaultValue: callers rely on value being left alone*/) const
{
    std::int32_t parsed = 0;
    // Because value is left alone on failure, callers can preset it. A negative entry wraps
    // around: "-1" gives 4294967295.
    if (!GetInt(section, key, parsed, 0))
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool BasicIniFile::GetBool(const std::string& section, const std::string& key, bool& value, bool defaultValue) const
{
    const std::string* text = Find(section, key);
    // The default is stored before the text is checked, so text that is present but unrecognised,
    // such as "maybe" or "", leaves the default and still returns true.
    value = defaultValue;
    if (text == nullptr)
        return false;

    if (*text == "1" || StringHelp::EqualsNoCase(*text, "true") || StringHelp::EqualsNoCase(*text, "yes")) {
        value = true;
    } else if (*text == "0" || StringHelp::EqualsNoCase(*text, "false") || StringHelp::EqualsNoCase(*text, "no")) {
        value = false;
    }
    return true;
}

bool BasicIniFile::GetKeys(const std::string& section, std::vector<std::string>& keys) const
{
    // keys is emptied even when the section is missing.
    keys.clear();
    const auto sectionIt = m_sections.find(section);
    if (sectionIt == m_sections.end())
        return false;
    for (const auto& entry : sectionIt->second)
        keys.push_back(entry.first);
    return true;
}

void BasicIniFile::GetSections(std::vector<std::string>& sections) const
{
    sections.clear();
    for (const auto& entry : m_sections)
        sections.push_back(entry.first);
}

}  // namespace KsvUtil
