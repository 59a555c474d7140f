// Fuzzes the cycle file's entries: each line of the input is an entry value
// (seven fields split at '|'), and its protocol field alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "remote/CycleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        CycleEntry entry;
        ParseCycleEntry(line, entry);
        CameraProtocolFlags(line);
        ParseCycleAddress(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return 0;
}
