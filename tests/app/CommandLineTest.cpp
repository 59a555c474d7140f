// The command line as start-up reads it: which mode, period, passes, counts and
// frame-rate log each line gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Splits on runs of whitespace through stream extraction, so an empty line gives an empty argument
// list and no word is ever empty.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// One line of arguments and every field it should leave in the parsed CommandLine, so a case also
// checks that no other field was set.
struct Case {
    const char* line;
    StartMode mode;
    std::int32_t periodMs;
    std::uint32_t passes;
    bool async;
    std::int32_t loadsBefore;
    std::vector<std::string> logFiles;
    std::int64_t logIntervalMs;
};

// Periods are given in seconds and expected in milliseconds: "/test 30" gives 30000, and "/test"
// with no usable number after it gives 60000. The clamp rows follow the same rule: "/test 3000000"
// is 3,000,000,000 ms, above 2147483647, so it stops at 2147483647. Likewise "/nbpass 99999999999"
// stops at 4294967295, the largest count.
const Case kCases[] = {
    {"", StartMode::Normal, 0, 0, false, 0, {}, 0},
    {"/test 30 /nbpass 3", StartMode::Test, 30000, 3, false, 0, {}, 0},
    // The count is not read again as the period.
    {"/test /nbpass 3", StartMode::Test, 60000, 3, false, 0, {}, 0},
    {"/test /nbpass 3 20", StartMode::Test, 20000, 3, false, 0, {}, 0},
    // The scan ends at "/logframerate"; the log was opened by its own pass.
    {"/test 20 /logframerate rates.txt 5", StartMode::Test, 20000, 0, false, 0, {"rates.txt"}, 5000},
    {"/test /logframerate rates.txt 45", StartMode::Test, 60000, 0, false, 0, {"rates.txt"}, 45000},
    {"/testmove /async", StartMode::TestMove, 60000, 0, true, 0, {}, 0},
    {"/test 10 20", StartMode::Test, 20000, 0, false, 0, {}, 0},
    {"/test /nbpass", StartMode::Test, 60000, 0, false, 0, {}, 0},
    {"/test /nbpass x", StartMode::Test, 60000, 0, false, 0, {}, 0},
    {"/test 5 /other 7 /async", StartMode::Test, 5000, 0, false, 0, {}, 0},
    {"/test abc", StartMode::Test, 0, 0, false, 0, {}, 0},
    {"/test 12s", StartMode::Test, 12000, 0, false, 0, {}, 0},
    {"/testmixed 3", StartMode::TestMixed, 0, 0, false, 3, {}, 0},
    {"/testshutdown", StartMode::TestShutdown, 60000, 0, false, 15, {}, 0},
    {"/testrestart 0", StartMode::TestRestart, 60000, 0, false, 0, {}, 0},
    // Only the count is read: "/async", "/nbpass" and a period do nothing here.
    {"/testrestart 2 /async /nbpass 4 9", StartMode::TestRestart, 60000, 0, false, 2, {}, 0},
    {"/testmixed x", StartMode::TestMixed, 0, 0, false, 0, {}, 0},
    {"/cycle /test", StartMode::Cycle, 0, 0, false, 0, {}, 0},
    {"/logframerate rates.txt", StartMode::Normal, 0, 0, false, 0, {"rates.txt"}, 0},
    // Last, it has no file name: ignored.
    {"/test /logframerate", StartMode::Test, 60000, 0, false, 0, {}, 0},
    // A later log replaces an earlier one; its missing interval keeps the earlier one.
    {"/logframerate a.txt 5 /logframerate b.txt", StartMode::Normal, 0, 0, false, 0, {"a.txt", "b.txt"}, 5000},
    {"/logframerate a.txt 0", StartMode::Normal, 0, 0, false, 0, {"a.txt"}, 0},
    // Compared whole and case-sensitive.
    {"/Test 5", StartMode::Normal, 0, 0, false, 0, {}, 0},
    {"/tests 5", StartMode::Normal, 0, 0, false, 0, {}, 0},
    {"load base", StartMode::Normal, 0, 0, false, 0, {}, 0},
    {"/load base /logframerate rates.txt", StartMode::Load, 0, 0, false, 0, {"rates.txt"}, 0},
    // Negative and huge numbers: clamped, never wrapped.
    {"/test -5 /nbpass -2", StartMode::Test, 0, 0, false, 0, {}, 0},
    {"/test 3000000", StartMode::Test, 2147483647, 0, false, 0, {}, 0},
    {"/test 99999999999999999999", StartMode::Test, 2147483647, 0, false, 0, {}, 0},
    {"/test /nbpass 99999999999", StartMode::Test, 60000, 4294967295u, false, 0, {}, 0},
    {"/testshutdown -3", StartMode::TestShutdown, 60000, 0, false, 0, {}, 0},
    {"/testmixed 5000000000", StartMode::TestMixed, 0, 0, false, 2147483647, {}, 0},
    {"/logframerate r.txt -4", StartMode::Normal, 0, 0, false, 0, {"r.txt"}, 0},
    {"/logframerate r.txt 9999999", StartMode::Normal, 0, 0, false, 0, {"r.txt"}, 2147483647},
};

// All seven fields are compared for each row; SCOPED_TRACE names the line in any failure message,
// since every case runs inside one test.
TEST(CommandLineTest, EachLineGivesItsModeAndNumbers)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("arguments: ") + c.line);
        // The same word split as the program's own argument list, so the parser sees separate
        // words rather than one string.
        const CommandLine line = ParseCommandLine(Words(c.line));
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.testPeriodMs, c.periodMs);
        EXPECT_EQ(line.passCount, c.passes);
        EXPECT_EQ(line.async, c.async);
        EXPECT_EQ(line.loadsBefore, c.loadsBefore);
        EXPECT_EQ(line.logFiles, c.logFiles);
        EXPECT_EQ(line.logIntervalMs, c.logIntervalMs);
    }
}

// "/load" takes the next word as the layout name, even a dotted one followed by another switch.
// When nothing follows, the mode is still Load and the name stays empty.
TEST(CommandLineTest, LoadTakesTheNameOrNothing)
{
    EXPECT_EQ(ParseCommandLine({"/load", "Lobby"}).layoutName, "Lobby");
    EXPECT_EQ(ParseCommandLine({"/load", "a.b", "/test"}).layoutName, "a.b");
    const CommandLine alone = ParseCommandLine({"/load"});
    EXPECT_EQ(alone.mode, StartMode::Load);
    EXPECT_EQ(alone.layoutName, "");
}

// A number is read like strtol: leading spaces and a sign are accepted, reading stops at the first
// non-digit ("7up" gives 7), and text without leading digits gives 0. Seconds are converted with
// clamping: 2147483 s is 2147483000 ms and fits, 2147484 s would be 2147484000 and is clamped to
// 2147483647, and a negative input such as INT64_MIN gives 0.
TEST(CommandLineTest, NumbersAreReadFromTheStartOfTheirText)
{
    EXPECT_EQ(CommandLineNumber("42"), 42);
    EXPECT_EQ(CommandLineNumber("  7up"), 7);
    EXPECT_EQ(CommandLineNumber("-3"), -3);
    EXPECT_EQ(CommandLineNumber("+8"), 8);
    EXPECT_EQ(CommandLineNumber("x1"), 0);
    EXPECT_EQ(CommandLineNumber(""), 0);
    EXPECT_EQ(SecondsToMilliseconds(2147483), 2147483000);
    EXPECT_EQ(SecondsToMilliseconds(2147484), 2147483647);
    EXPECT_EQ(SecondsToMilliseconds(INT64_MIN), 0);
}

}  // namespace
