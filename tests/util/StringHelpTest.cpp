/*
 * Tests the StringHelp functions in KsvUtil: Trim and its whitespace set, ASCII-only case folding,
 * Split, IntToString formatting, and StringToInt. StringToInt chooses between decimal and
 * hexadecimal from the text, wraps eight-digit hexadecimal into negative values, and throws
 * StringHelpException for invalid input. The final test checks that IntToString output parses back
 * to the same value.
 */
#include "util/KsvException.h"
#include "util/StringHelp.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace SH = KsvUtil::StringHelp;

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(StringHelpTrim, RemovesOnlyTheWhitespaceSetFromBothEnds)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    // The set is eight characters: space, \a, \b, \f, \n, \r, \t and \v. Whitespace inside the
    // string, such as the tab in "in\tside", is kept.
    const Case cases[] = {
        {"\t a b \r\n", "a b"},
        {" \a\b\f\n\r\t\v", ""},
        {"", ""},
        {"x", "x"},
        {"\v\fin\tside\a\b", "in\tside"},
        // Not in the set: NUL and other control bytes stay.
        {std::string("\0a\0", 3), std::string("\0a\0", 3)},
        {"\x1f"
         "a\x7f",
         "\x1f"
         "a\x7f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SH::Trim(c.input), c.expected) << "input size " << c.input.size();
}

TEST(StringHelpTrim, WhitespaceConstantHoldsTheEightCharactersInOrder)
{
    EXPECT_EQ(SH::Whitespace, std::string(" \a\b\f\n\r\t\v"));
}

TEST(StringHelpCase, ToLowerChangesOnlyAsciiCapitals)
{
    // '@' and '[' sit just around 'A'..'Z', and '`' and '{' just around 'a'..'z', so both ends of
    // each range are checked.
    EXPECT_EQ(SH::ToLower("AZaz09@[`{MiXeD"), "azaz09@[`{mixed");
    const std::string utf8Umlauts = "\xC3\x84\xC3\x96\xC3\x9C";  // capital A/O/U umlauts
    EXPECT_EQ(SH::ToLower(utf8Umlauts), utf8Umlauts);
    const std::string highBytes = "\x80\xC4\xD6\xFF";
    EXPECT_EQ(SH::ToLower(highBytes), highBytes);
}

TEST(StringHelpCase, ToLowerIgnoresASingleByteLocale)
{
    // The name is copied, because a later setlocale call may overwrite the string it returns.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* latin1 = nullptr;
    for (const char* name : {"de_DE.ISO-8859-1", "de_DE.iso88591", "en_US.ISO-8859-1", "en_US.iso88591"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            latin1 = name;
            break;
        }
    }
    if (latin1 == nullptr)
        GTEST_SKIP() << "no ISO-8859-1 locale installed";
    const std::string result = SH::ToLower(
        "\xC4"
        "A");  // A-umlaut in Latin-1 lower-cases there
    // The locale is restored before the check, so a failure cannot leave the process in Latin-1.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(result,
              "\xC4"
              "a");
}

TEST(StringHelpCase, EqualsNoCase)
{
    EXPECT_TRUE(SH::EqualsNoCase("TRUE", "true"));
    EXPECT_TRUE(SH::EqualsNoCase("", ""));
    // EqualsNoCase does not trim, so a trailing space makes the strings differ.
    EXPECT_FALSE(SH::EqualsNoCase("yes", "yes "));
    EXPECT_FALSE(SH::EqualsNoCase("\xC3\x84", "\xC3\xA4"));  // UTF-8 umlauts are not folded
}

TEST(StringHelpSplit, PiecesPerDelimiter)
{
    struct Case {
        std::string input;
        std::string delimiter;
        std::vector<std::string> expected;
    };
    // Empty pieces are kept, except one trailing piece. Empty input gives no pieces. With "::",
    // "a:::b" matches at the leftmost position, which leaves ":b".
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"a,b,", ",", {"a", "b"}},
        {",", ",", {""}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a:::b", "::", {"a", ":b"}},
    };
    for (const Case& c : cases) {
        // The "stale" entry shows that Split replaces the vector instead of appending to it.
        std::vector<std::string> pieces{"stale"};
        SH::Split(c.input, c.delimiter, pieces);
        EXPECT_EQ(pieces, c.expected) << "input \"" << c.input << "\" delimiter \"" << c.delimiter << "\"";
    }
}

TEST(StringHelpSplit, EmptyDelimiterLeavesPiecesUntouched)
{
    std::vector<std::string> pieces{"keep", "these"};
    // With an empty delimiter, Split returns without touching the vector, not even to clear it.
    SH::Split("a,b", "", pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"keep", "these"}));
}

TEST(StringHelpIntToString, Formats)
{
    struct Case {
        std::int32_t value;
        int minDigits;
        int base;
        bool withPrefix;
        std::string expected;
    };
    // The sign comes before the prefix, minDigits pads digits only, and hexadecimal is upper case:
    // -255 in base 16 with four digits gives "-0x00FF". The magnitude of kMin is formatted as
    // 2147483648 (0x80000000). A negative minDigits means no padding.
    const Case cases[] = {
        {255, 0, 10, false, "255"},
        {-255, 4, 16, true, "-0x00FF"},
        {0, 0, 10, false, "0"},
        {0, 3, 10, false, "000"},
        {0, 0, 16, true, "0x0"},
        {12345, 3, 10, false, "12345"},
        {5, 0, 2, false, "101"},
        {-8, 6, 8, false, "-000010"},
        {kMax, 0, 10, false, "2147483647"},
        {kMax, 0, 16, false, "7FFFFFFF"},
        {kMin, 0, 10, false, "-2147483648"},
        {kMin, 0, 16, true, "-0x80000000"},
        {kMin, 0, 2, false, "-10000000000000000000000000000000"},
        {7, -3, 10, false, "7"},
        // Unsupported bases give no text.
        {10, 0, 1, false, ""},
        {10, 0, 0, true, ""},
        {10, 0, -10, false, ""},
        {10, 0, 17, false, ""},
        {10, 0, 36, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SH::IntToString(c.value, c.minDigits, c.base, c.withPrefix), c.expected)
            << c.value << " minDigits " << c.minDigits << " base " << c.base;
    }
}

TEST(StringHelpIntToString, DefaultsArePlainDecimal) { EXPECT_EQ(SH::IntToString(-42), "-42"); }

struct ParseCase {
    std::string input;
    bool forceHex;
    std::int32_t expected;
};

TEST(StringHelpStringToInt, ParsesDecimal)
{
    // Input is trimmed with the Whitespace set first. A first character that cannot start a
    // number, or text with no digits at all, gives 0 instead of an exception.
    const ParseCase cases[] = {
        {" 42 ", false, 42},
        {"\t42\r\n", false, 42},
        {"-17", false, -17},
        {"+5", false, 5},
        {"-0", false, 0},
        {"0000000000000000042", false, 42},
        {"2147483647", false, kMax},
        {"-2147483648", false, kMin},
        // A leading character that cannot start a number reads as 0.
        {"g5", false, 0},
        {"x5", false, 0},
        {"G99999999999", false, 0},
        // No number at all reads as 0.
        {"", false, 0},
        {" \t\r\n", false, 0},
        {"-", false, 0},
        {"+", false, 0},
    };
    for (const ParseCase& c : cases) {
        EXPECT_NO_THROW(EXPECT_EQ(SH::StringToInt(c.input, c.forceHex), c.expected) << "\"" << c.input << "\"");
    }
}

TEST(StringHelpStringToInt, ParsesHexadecimal)
{
    // Any letter a-f makes the text hexadecimal, as do a 0x or 0X prefix and forceHex: "12e" is
    // 1*256 + 2*16 + 14 = 302, and "1e5" is 256 + 224 + 5 = 485. Eight digits wrap into int32, so
    // "80000000" is kMin and "ffffffff" is -1.
    const ParseCase cases[] = {
        {"12e", false, 302},       {"1e5", false, 485},
        {"0X1F", false, 31},       {"0xff", false, 255},
        {"abc", false, 2748},      {"10", true, 16},
        {"0x10", true, 16},        {"7fffffff", false, kMax},
        {"80000000", true, kMin},  {"ffffffff", false, -1},
        {"0xFFFFFFFE", false, -2}, {"0x00000000000000ff", false, 255},  // leading zeros are not significant
        {"0x", false, 0},          {"", true, 0},
    };
    for (const ParseCase& c : cases) {
        EXPECT_NO_THROW(EXPECT_EQ(SH::StringToInt(c.input, c.forceHex), c.expected) << "\"" << c.input << "\"");
    }
}

TEST(StringHelpStringToInt, RejectsInvalidText)
{
    // Only the first decimal character may be a sign, and "-0x5" fails as decimal. The NUL inside
    // "12\0" fails. "12ef." is taken as hexadecimal because of its letters and then fails on the
    // '.'. Nine significant hexadecimal digits fail; leading zeros do not count toward the eight.
    const std::pair<std::string, bool> cases[] = {
        // Decimal: only digits after the first character.
        {"5-", false},
        {"--5", false},
        {"+-5", false},
        {"1.5", false},
        {"1 2", false},
        {"-0x5", false},
        {std::string("12\0", 3), false},
        // Decimal outside 32 bits.
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999999999", false},
        // Hexadecimal: only hex digits after the prefix; no sign.
        {"-ff", false},
        {"+ff", false},
        {"0x0x5", false},
        {"0xg", false},
        {"12ef.", false},
        {"-10", true},
        // Hexadecimal beyond eight significant digits.
        {"100000000", true},
        {"0xfffffffff", false},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(SH::StringToInt(c.first, c.second), KsvUtil::StringHelpException)
            << "\"" << c.first << "\" forceHex " << c.second;
    }
}

TEST(StringHelpStringToInt, ExceptionCarriesTheUntouchedInput)
{
    // The message holds the input before trimming, whitespace and all. The exception is caught as
    // its base KsvException, and GetName still reports the derived name.
    for (const std::string input : {" 1.5 \r\n", "\tAB-CD", "2147483648"}) {
        try {
            SH::StringToInt(input);
            ADD_FAILURE() << "no exception for \"" << input << "\"";
        } catch (const KsvUtil::KsvException& e) {
            EXPECT_EQ(e.message, "String to convert to int contains invalid characters: " + input);
            EXPECT_EQ(e.GetName(), "StringHelpException");
        }
    }
}

TEST(StringHelpStringToInt, RoundTripsThroughIntToString)
{
    // The second check formats the masked value as eight prefixed hexadecimal digits. The mask
    // keeps the value non-negative, so the round trip returns it unchanged: kMin & 0x7FFFFFFF = 0
    // gives "0x00000000", which parses to 0.
    for (std::int32_t value : {kMin, kMin + 1, -1000000, -1, 0, 1, 999, kMax}) {
        EXPECT_EQ(SH::StringToInt(SH::IntToString(value)), value);
        EXPECT_EQ(SH::StringToInt(SH::IntToString(static_cast<std::int32_t>(value & 0x7FFFFFFF), 8, 16, true)),
                  value & 0x7FFFFFFF);
    }
}

}  // namespace
