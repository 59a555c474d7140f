/*
 * Turns the argument list into a CommandLine value without acting on it. ParseCommandLine first
 * scans every position for frame-rate log switches, then picks the mode from the first argument
 * only and reads that mode's own arguments; the two test modes with periods hand the rest to
 * ReadTestArguments. Numbers go through ArgumentNumber and are then clamped, so negative or
 * oversized input ends at a bound rather than wrapping.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int64_t kLargestMs = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kDefaultPeriodMs = 60000;
constexpr std::int32_t kDefaultLoadsBefore = 15;

// Negative values become 0 and values above high become high.
std::int64_t Clamp(std::int64_t value, std::int64_t high) { return value < 0 ? 0 : value > high ? high : value; }

// Any argument with a slash anywhere in it counts as a switch, not only one that starts with it.
bool IsSwitch(const std::string& argument) { return argument.find('/') != std::string::npos; }

StartMode ModeOf(const std::string& argument)
{
    static const struct {
        const char* name;
        StartMode mode;
    } kModes[] = {
        {"/load", StartMode::Load},
        {"/test", StartMode::Test},
        {"/testmove", StartMode::TestMove},
        {"/testshutdown", StartMode::TestShutdown},
        {"/testrestart", StartMode::TestRestart},
        {"/testmixed", StartMode::TestMixed},
        {"/cycle", StartMode::Cycle},
    };
    // Exact, case-sensitive comparison; anything unlisted, including another switch such as
    // "/logframerate", gives Normal.
    for (const auto& m : kModes)
        if (argument == m.name)
            return m.mode;
    return StartMode::Normal;
}

// "/test" and "/testmove": "/async", "/nbpass COUNT" and a period, up to the first other switch.
void ReadTestArguments(const std::vector<std::string>& arguments, CommandLine& line)
{
    line.testPeriodMs = kDefaultPeriodMs;
    // Starts after the mode switch; a later plain number replaces an earlier period. Example:
    // "/test /nbpass 3 5" gives passCount 3 and a period of 5000 ms.
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "/async") {
            line.async = true;
        } else if (argument == "/nbpass" && k + 1 < arguments.size()) {
            ++k;
            line.passCount = static_cast<std::uint32_t>(
                Clamp(ArgumentNumber(arguments[k]), std::numeric_limits<std::uint32_t>::max()));
        } else if (IsSwitch(argument)) {
            // Also reached by a trailing "/nbpass" with no count after it, which then ends the
            // scan.
            return;
        } else {
            line.testPeriodMs = SecondsToMilliseconds(ArgumentNumber(argument));
        }
    }
}

}  // namespace

std::int64_t ArgumentNumber(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    // When the text does not begin with digits, end stays at its start and the result is 0.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll saturates on overflow (ERANGE), which is what the clamps want.
    return end == text.c_str() ? 0 : static_cast<std::int64_t>(value);
}

// Example: 2147484 s is 2147484000 ms, above the limit, so 2147483647; -5 s gives 0.
std::int32_t SecondsToMilliseconds(std::int64_t seconds)
{
    // Clamped before the product, so the product cannot overflow.
    return static_cast<std::int32_t>(Clamp(Clamp(seconds, kLargestMs) * 1000, kLargestMs));
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;

    // The frame-rate log, anywhere but last: a file name follows it. The file
    // name and the interval are not skipped.
    for (std::size_t k = 0; k + 1 < arguments.size(); ++k) {
        if (arguments[k] != "/logframerate")
            continue;
        line.logFiles.push_back(arguments[k + 1]);
        // The interval is optional: an absent or non-numeric third argument reads as 0 and leaves
        // the last nonzero interval in place.
        if (k + 2 < arguments.size()) {
            const std::int32_t interval = SecondsToMilliseconds(ArgumentNumber(arguments[k + 2]));
            if (interval != 0)
                line.logIntervalMs = interval;
        }
    }

    if (arguments.empty())
        return line;
    line.mode = ModeOf(arguments[0]);
    switch (line.mode) {
    case StartMode::Normal:
    case StartMode::Cycle: break;
    case StartMode::Load:
        if (arguments.size() > 1)
            line.layoutName = arguments[1];
        break;
    case StartMode::Test:
    case StartMode::TestMove: ReadTestArguments(arguments, line); break;
    case StartMode::TestShutdown:
    case StartMode::TestRestart:
    case StartMode::TestMixed:
        // Default when no count follows; a count that is not a number reads as 0, so "/testrestart
        // x" asks for 0 loads.
        line.loadsBefore = kDefaultLoadsBefore;
        if (arguments.size() > 1)
            line.loadsBefore = static_cast<std::int32_t>(
                Clamp(ArgumentNumber(arguments[1]), std::numeric_limits<std::int32_t>::max()));
        // The mixed test loads as fast as the event loop delivers the timer.
        line.testPeriodMs = line.mode == StartMode::TestMixed ? 0 : kDefaultPeriodMs;
        break;
    }
    return line;
}
