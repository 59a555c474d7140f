#include "util/StringHelp.h"

#include "util/KsvException.h"

#include <limits>

namespace KsvUtil {
namespace StringHelp {

namespace {

// Trim uses this array rather than Whitespace, so that it also works from
// other files' static initialisers, before Whitespace has been constructed.
constexpr char kWhitespaceChars[] = {' ', '\a', '\b', '\f', '\n', '\r', '\t', '\v'};

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kDigitLetters[] = "0123456789ABCDEF";

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value 0 to 15 of a lower-case hexadecimal digit, or -1.
int HexDigitValue(char c)
{
    if (IsDecimalDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

[[noreturn]] void ThrowInvalid(const std::string& original)
{
    throw StringHelpException("String to convert to int contains invalid characters: " + original);
}

// Two's complement reinterpretation without relying on implementation-defined
// narrowing: 0xFFFFFFFF gives -1.
std::int32_t FromBits(std::uint32_t bits)
{
    if (bits <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(bits);
    return -static_cast<std::int32_t>(~bits) - 1;
}

// digits holds only lower-case hexadecimal digits (possibly none, which reads as 0).
// At most eight significant digits: they fill the 32 bits.
std::int32_t ParseHexDigits(const std::string& digits, const std::string& original)
{
    std::uint32_t bits = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            ThrowInvalid(original);
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    return FromBits(bits);
}

// t is trimmed and lower-cased, without a hexadecimal letter or "0x" prefix.
// Mirrors "%d": an optional sign then digits; anything else in front reads as 0.
std::int32_t ParseDecimal(const std::string& t, const std::string& original)
{
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (!IsDecimalDigit(t[i]))
            ThrowInvalid(original);
    }
    if (t.empty())
        return 0;

    std::size_t pos = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        pos = 1;
    } else if (!IsDecimalDigit(t[0])) {
        return 0;
    }

    // Accumulate the magnitude; the negative range is one larger than the positive.
    const std::uint32_t limit = negative ? static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) + 1u
                                         : static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    std::uint32_t magnitude = 0;
    for (; pos < t.size(); ++pos) {
        const std::uint32_t digit = static_cast<std::uint32_t>(t[pos] - '0');
        if (magnitude > (limit - digit) / 10)
            ThrowInvalid(original);
        magnitude = magnitude * 10 + digit;
    }
    return negative ? FromBits(0u - magnitude) : static_cast<std::int32_t>(magnitude);
}

bool StartsWithHexPrefix(const std::string& t) { return t.size() >= 2 && t[0] == '0' && t[1] == 'x'; }

}  // namespace

const std::string Whitespace(kWhitespaceChars, sizeof kWhitespaceChars);

std::string Trim(const std::string& s)
{
    const std::string::size_type first = s.find_first_not_of(kWhitespaceChars, 0, sizeof kWhitespaceChars);
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last =
        s.find_last_not_of(kWhitespaceChars, std::string::npos, sizeof kWhitespaceChars);
    return s.substr(first, last - first + 1);
}

std::string ToLower(const std::string& s)
{
    std::string result(s);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return ToLower(a) == ToLower(b); }

void Split(const std::string& s, const std::string& delimiter, std::vector<std::string>& pieces)
{
    if (delimiter.empty())
        return;
    pieces.clear();
    std::string::size_type pos = 0;
    while (pos < s.size()) {
        const std::string::size_type found = s.find(delimiter, pos);
        if (found == std::string::npos) {
            pieces.push_back(s.substr(pos));
            break;
        }
        pieces.push_back(s.substr(pos, found - pos));
        pos = found + delimiter.size();
    }
}

std::string IntToString(std::int32_t value, int minDigits, int base, bool withPrefix)
{
    if (base < 2 || base > 16)
        return std::string();

    // Unsigned arithmetic so that the magnitude of the smallest value fits.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    const std::uint32_t radix = static_cast<std::uint32_t>(base);

    std::string reversed;
    do {
        reversed.push_back(kDigitLetters[magnitude % radix]);
        magnitude /= radix;
    } while (magnitude != 0);
    while (static_cast<int>(reversed.size()) < minDigits)
        reversed.push_back('0');

    std::string result;
    if (value < 0)
        result += '-';
    if (withPrefix)
        result += "0x";
    result.append(reversed.rbegin(), reversed.rend());
    return result;
}

std::int32_t StringToInt(const std::string& s, bool forceHex)
{
    const std::string t = ToLower(Trim(s));
    const bool hexPrefix = StartsWithHexPrefix(t);

    if (hexPrefix || forceHex || t.find_first_of("abcdef") != std::string::npos) {
        const std::string digits = hexPrefix ? t.substr(2) : t;
        if (digits.find_first_not_of(kHexDigits) != std::string::npos)
            ThrowInvalid(s);
        return ParseHexDigits(digits, s);
    }
    return ParseDecimal(t, s);
}

}  // namespace StringHelp
}  // namespace KsvUtil
