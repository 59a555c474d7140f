// Fuzzes the settings files' INI text: any text must come back byte for byte
// when it is parsed and written again, and a value set in it (key, name and
// value taken from the input's last line) must read back after the text is
// written and parsed anew.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/RegistryFile.h"

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

bool HasControlCharacter(const std::string& text)
{
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RegistryDocument document = RegistryDocument::Parse(text);
    Check(document.Text() == text);

    // The change: "key|name|number" in the text's last line, as the program's
    // calls would make it (keys and names they accept, a DWORD's decimal text).
    const std::size_t lineStart = text.rfind('\n');
    const std::string change = text.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    const std::size_t bar = change.find('|');
    const std::size_t bar2 = bar == std::string::npos ? bar : change.find('|', bar + 1);
    if (bar2 == std::string::npos)
        return 0;
    const std::string rawKey = change.substr(0, bar);
    const std::string name = change.substr(bar + 1, bar2 - bar - 1);
    const std::string key = NormaliseKeyPath(rawKey);
    if (key.empty() || HasControlCharacter(rawKey) || !IsStorableValueName(name))
        return 0;
    std::uint32_t number = 0;
    for (std::size_t i = bar2 + 1; i < change.size(); ++i)
        number = number * 31 + static_cast<unsigned char>(change[i]);
    const std::string value = std::to_string(number);

    document.SetValue(key, name, value);
    const std::string written = document.Text();
    const RegistryDocument reread = RegistryDocument::Parse(written);
    Check(reread.Text() == written);
    std::string found;
    Check(reread.FindValue(key, name, found) && found == value);
    return 0;
}
