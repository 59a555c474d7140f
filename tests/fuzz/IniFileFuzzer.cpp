// Fuzzes the INI reader: loading, and every getter on every key it found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "util/BasicIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes a path, so the bytes go through FuzzInput's in-memory file, which is
    // rewritten for each input.
    const KsvUtil::BasicIniFile ini(FuzzInput::Path(std::string(reinterpret_cast<const char*>(data), size)));
    std::vector<std::string> sections;
    ini.GetSections(sections);
    std::vector<std::string> keys;
    for (const std::string& section : sections) {
        // The same keys vector is reused for every section found.
        ini.GetKeys(section, keys);
        for (const std::string& key : keys) {
            std::string text;
            std::int32_t number = 0;
            std::uint32_t unsignedNumber = 0;
            bool flag = false;
            // Every key goes through all four getters with neutral defaults, so text that is no
            // number or flag still reaches the integer and bool parsers. Results are not checked;
            // only crashes, leaks and hangs count.
            ini.GetString(section, key, text, "");
            ini.GetInt(section, key, number, 0);
            ini.GetUInt(section, key, unsignedNumber, 0);
            ini.GetBool(section, key, flag, false);
        }
    }
    return 0;
}
