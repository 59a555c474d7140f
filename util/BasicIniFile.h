#pragma once
// A read-only INI file: read once when constructed, answered from memory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KsvUtil {

class BasicIniFile {
public:
    explicit BasicIniFile(const std::string& path);
    virtual ~BasicIniFile() = default;

    // Reads the file; false when it cannot be opened.
    bool Load();

    bool GetString(const std::string& section, const std::string& key, std::string& value,
                   const std::string& defaultValue) const;
    bool GetInt(const std::string& section, const std::string& key, std::int32_t& value,
                std::int32_t defaultValue) const;
    // value is written only on success; defaultValue is never written.
    bool GetUInt(const std::string& section, const std::string& key, std::uint32_t& value,
                 std::uint32_t defaultValue) const;
    bool GetBool(const std::string& section, const std::string& key, bool& value, bool defaultValue) const;
    bool GetKeys(const std::string& section, std::vector<std::string>& keys) const;
    // The names of the sections, in ascending byte order.
    void GetSections(std::vector<std::string>& sections) const;

private:
    const std::string* Find(const std::string& section, const std::string& key) const;

    std::string m_path;
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};

}  // namespace KsvUtil
