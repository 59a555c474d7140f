/*
 * Turns config and command text into numbers, flags and enum codes. Integers in every parser
 * except ParseBool are read at the bottom by ParseUnsigned, so decimal and 0x hex are accepted the
 * same way everywhere. Signed values go through ParseInt64 and lists through ParseInt32List. Of
 * the named values, only status and connection fall back to plain numbers. Outputs are written
 * only after the whole text has been accepted.
 */
#include "ConfigValues.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "wallapi/VwCodes.h"

namespace {

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which are negative
    // in a signed char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(const std::string& s)
{
    // An empty or all-blank text yields an empty string, which every number parser rejects.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// At least one character must follow the prefix, so a bare "0x" is not hex, and it then fails the
// decimal digit check on the 'x'.
bool IsHex(const std::string& t) { return t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); }

// Whole text as an unsigned number of at most max; no sign accepted.
bool ParseUnsigned(const std::string& t, unsigned long long max, unsigned long long& value)
{
    if (t.empty())
        return false;
    const bool hex = IsHex(t);
    const std::size_t start = hex ? 2 : 0;
    // Checking every character first keeps out what strtoull would otherwise take: leading blanks,
    // a sign, or a second 0x after the skipped one.
    for (std::size_t i = start; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (hex ? !std::isxdigit(c) : !std::isdigit(c))
            return false;
    }
    // strtoull sets errno only on failure, so it is cleared first. ERANGE marks a value beyond
    // unsigned long long, and max is the caller's tighter bound, e.g. 4294967296 against
    // 0xFFFFFFFF.
    errno = 0;
    const unsigned long long v = std::strtoull(t.c_str() + start, nullptr, hex ? 16 : 10);
    if (errno == ERANGE || v > max)
        return false;
    value = v;
    return true;
}

}  // namespace

bool ParseUInt32(const std::string& text, std::uint32_t& value)
{
    unsigned long long v = 0;
    if (!ParseUnsigned(Trimmed(text), 0xFFFFFFFFull, v))
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ParseInt32(const std::string& text, std::int32_t& value)
{
    const std::string t = Trimmed(text);
    // Hex is taken as raw bits, so 0xFFFFFFFF gives -1 and 0x80000000 gives INT32_MIN. Decimal
    // must fit int32, so 2147483648 is refused.
    if (IsHex(t)) {
        std::uint32_t bits = 0;
        if (!ParseUInt32(t, bits))
            return false;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    std::int64_t wide = 0;
    if (!ParseInt64(t, wide) || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

bool ParseInt64(const std::string& text, std::int64_t& value)
{
    std::string t = Trimmed(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    unsigned long long magnitude = 0;
    // The negative limit is one larger because INT64_MIN has no positive counterpart. Hex is
    // allowed after the sign too, so "-0x10" gives -16.
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    if (!ParseUnsigned(t, limit, magnitude))
        return false;
    // Negating in unsigned arithmetic avoids int64 overflow. For a magnitude of
    // 9223372036854775808 the wrap leaves the same bits, which the cast turns into INT64_MIN.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool ParseInt32List(const std::string& text, char sep, std::size_t count, std::vector<std::int32_t>& values)
{
    std::vector<std::int32_t> parsed;
    std::size_t start = 0;
    for (;;) {
        // Each field runs to the next separator or to the end. The empty field left by a doubled
        // or trailing separator fails in ParseInt32 and sinks the whole list.
        const std::size_t end = text.find(sep, start);
        std::int32_t v = 0;
        if (!ParseInt32(text.substr(start, end == std::string::npos ? std::string::npos : end - start), v))
            return false;
        parsed.push_back(v);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // "1.2.3" parses but fails here when four are wanted, and values stays as it was.
    if (parsed.size() != count)
        return false;
    values = parsed;
    return true;
}

bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height)
{
    std::vector<std::int32_t> v;
    // Lowercasing lets "1920X1080" split at 'x'. Negative sides such as "-1x5" are refused.
    if (!ParseInt32List(Lower(text), 'x', 2, v) || v[0] < 0 || v[1] < 0)
        return false;
    width = v[0];
    height = v[1];
    return true;
}

bool ParseBool(const std::string& text, bool& value)
{
    const std::string t = Lower(Trimmed(text));
    if (t == "1" || t == "yes" || t == "true" || t == "on") {
        value = true;
        return true;
    }
    if (t == "0" || t == "no" || t == "false" || t == "off") {
        value = false;
        return true;
    }
    return false;
}

bool ParseDottedIp(const std::string& text, std::uint8_t bytes[4])
{
    std::vector<std::int32_t> v;
    if (!ParseInt32List(text, '.', 4, v))
        return false;
    for (std::int32_t b : v) {
        if (b < 0 || b > 255)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(v[i]);
    return true;
}

bool ParseStatus(const std::string& text, std::uint32_t& status)
{
    // A plain number is the bit set as it stands. Otherwise each '|'-separated name ORs in its
    // bits: "present|camera" sets both, and "none" adds nothing.
    if (ParseUInt32(text, status))
        return true;
    std::uint32_t bits = 0;
    std::size_t start = 0;
    const std::string t = Lower(text);
    for (;;) {
        const std::size_t end = t.find('|', start);
        const std::string name = Trimmed(t.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Any other name, including the empty one in "present||active", rejects the text before
        // status is written.
        if (name == "present")
            bits |= STATUS_PRESENT;
        else if (name == "active")
            bits |= STATUS_ACTIVE;
        else if (name == "ready")
            bits |= STATUS_PRESENT | STATUS_ACTIVE;
        else if (name == "autodetect")
            bits |= STATUS_AUTO_DETECT;
        else if (name == "camera")
            bits |= STATUS_CAMERA_CONNECTED;
        else if (name != "none")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    status = bits;
    return true;
}

bool ParseKind(const std::string& text, std::uint32_t& kind)
{
    const std::string t = Lower(Trimmed(text));
    if (t == "rgb")
        kind = STREAM_KIND_RGB;
    else if (t == "yuv")
        kind = STREAM_KIND_YUV;
    else if (t == "ip")
        kind = STREAM_KIND_IP;
    else
        return false;
    return true;
}

bool ParseConnection(const std::string& text, std::int32_t& connection)
{
    static const struct {
        const char* name;
        std::int32_t value;
    } names[] = {{"composite", CONNECTION_COMPOSITE},
                 {"svideo", CONNECTION_SVIDEO},
                 {"component", CONNECTION_COMPONENT},
                 {"vga", CONNECTION_VGA},
                 {"dvi", CONNECTION_DVI_HDMI},
                 {"hdmi", CONNECTION_DVI_HDMI},
                 {"sdi", CONNECTION_SDI}};
    const std::string t = Lower(Trimmed(text));
    for (const auto& n : names) {
        if (t == n.name) {
            connection = n.value;
            return true;
        }
    }
    return ParseInt32(t, connection);
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // Leading, trailing and repeated blanks make no empty words, so a blank line gives an empty
    // vector.
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}
