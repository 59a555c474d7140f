// Fuzzes the command line: the input is an argument vector (the arguments
// after the program's name, separated by NUL bytes, as the system hands them
// over). Besides crashes and hangs it checks what the parse promises: the mode
// comes from the first argument alone, every "/logframerate" but a last one
// names a file, and no period, interval or count turns negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    if (size > 0) {
        arguments.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0)
                arguments.emplace_back();
            else
                arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    const CommandLine line = ParseCommandLine(arguments);

    std::vector<std::string> logFiles;
    for (std::size_t k = 0; k + 1 < arguments.size(); ++k)
        if (arguments[k] == "/logframerate")
            logFiles.push_back(arguments[k + 1]);
    Check(line.logFiles == logFiles);
    Check(line.logIntervalMs >= 0 && line.logIntervalMs <= 2147483647);
    Check(line.testPeriodMs >= 0 && line.loadsBefore >= 0);

    const std::string first = arguments.empty() ? std::string() : arguments[0];
    const bool test = first == "/test" || first == "/testmove";
    const bool counted = first == "/testshutdown" || first == "/testrestart" || first == "/testmixed";
    Check((line.mode == StartMode::Normal) == (first != "/load" && !test && !counted && first != "/cycle"));
    Check(line.layoutName == (first == "/load" && arguments.size() > 1 ? arguments[1] : std::string()));
    Check(test || (!line.async && line.passCount == 0));
    Check(counted || line.loadsBefore == 0);
    Check(test || counted || line.testPeriodMs == 0);
    Check(first != "/testmixed" || line.testPeriodMs == 0);
    Check(!counted || arguments.size() > 1 || line.loadsBefore == 15);
    return 0;
}
