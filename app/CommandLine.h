#pragma once
// The program's command line, read once at start-up: which mode it runs in,
// with what period, counts and passes, and which frame-rate log it writes.
// ParseCommandLine only reads the arguments; ApplyCommandLine (StartUp) acts.
#include <cstdint>
#include <string>
#include <vector>

enum class StartMode {
    Normal,        // no mode switch first: the main window fades in
    Load,          // "/load NAME"
    Test,          // "/test"
    TestMove,      // "/testmove"
    TestShutdown,  // "/testshutdown [N]"
    TestRestart,   // "/testrestart [N]"
    TestMixed,     // "/testmixed [N]"
    Cycle,         // "/cycle"
};

struct CommandLine {
    // Every "/logframerate" file, in order: each opens in place of the one before.
    std::vector<std::string> logFiles;
    // The last interval given that was not 0, in milliseconds; 0 when none.
    std::int64_t logIntervalMs = 0;

    StartMode mode = StartMode::Normal;
    std::string layoutName;         // "/load"; empty when no name follows
    bool async = false;             // "/async" after "/test" or "/testmove"
    std::uint32_t passCount = 0;    // "/nbpass"; 0 = no end
    std::int32_t testPeriodMs = 0;  // time between two loads of a test
    std::int32_t loadsBefore = 0;   // "/testshutdown", "/testrestart", "/testmixed": loads before the request
};

// arguments: the process's arguments after the program's own name. Switches
// are compared whole and case-sensitive. A number is read from the start of
// its text in base 10 ("12x" is 12, "x" is 0); periods and intervals given in
// seconds are clamped to 0 .. 2147483647 ms, counts to 0 .. their type's
// largest value: a negative or too large number never turns into a wrapped
// or near-endless value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The leading base-10 number of a text (sign allowed, leading blanks skipped),
// 0 when it does not begin with one; saturated at the 64-bit limits.
std::int64_t CommandLineNumber(const std::string& text);
// Seconds as milliseconds within 0 .. 2147483647.
std::int32_t SecondsToMilliseconds(std::int64_t seconds);
