/*
 * Parses the text of the cycle file and derives its timings, section order and paths, with no wall
 * calls. Entries are split on '|', numbers go through StringHelp, addresses go through inet_aton,
 * and protocol words are matched against a fixed table.
 */
#include "CycleFile.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <limits>
#include <vector>

#include "util/KsvException.h"
#include "util/StringHelp.h"
#include "wallapi/FixedText.h"
#include "wallapi/VwCodes.h"

namespace {

// The largest millisecond count an int32 holds; longer waits are clamped to it.
constexpr std::int64_t kLargestMs = std::numeric_limits<std::int32_t>::max();

std::int32_t SecondsToMs(std::int32_t seconds)
{
    // The product is taken in 64 bits: 3000000 s gives 3000000000 ms, which exceeds the limit and
    // becomes 2147483647.
    const std::int64_t ms = std::int64_t{seconds} * 1000;
    return static_cast<std::int32_t>(ms > kLargestMs ? kLargestMs : ms);
}

struct ProtocolWord {
    const char* word;
    std::uint32_t flag;
};
constexpr ProtocolWord kProtocolWords[] = {
    {"RTP", PROTOCOL_RTP},   {"UDP", PROTOCOL_UDP}, {"MULTICAST", PROTOCOL_MULTICAST}, {"UNICAST", PROTOCOL_UNICAST},
    {"RTSP", PROTOCOL_RTSP}, {"TCP", PROTOCOL_TCP}, {"HTTP", PROTOCOL_HTTP},           {"HTTPS", PROTOCOL_HTTPS},
};

}  // namespace

// For example, " rtp / Udp /foo" gives PROTOCOL_RTP | PROTOCOL_UDP; "foo" adds nothing, and a
// repeated word changes nothing.
std::uint32_t CameraProtocolFlags(const std::string& text)
{
    std::vector<std::string> pieces;
    KsvUtil::StringHelp::Split(text, "/", pieces);
    std::uint32_t flags = 0;
    for (const std::string& piece : pieces) {
        const std::string word = KsvUtil::StringHelp::Trim(piece);
        for (const ProtocolWord& known : kProtocolWords)
            if (KsvUtil::StringHelp::EqualsNoCase(word, known.word)) {
                flags |= known.flag;
                break;
            }
    }
    return flags;
}

std::uint32_t ParseCycleAddress(const std::string& text)
{
    const std::string address = KsvUtil::StringHelp::Trim(text);
    in_addr parsed{};
    if (address.empty() || address.find('\0') != std::string::npos || !inet_aton(address.c_str(), &parsed))
        return 0;
    // s_addr is already in network byte order, as CycleEntry::ip expects.
    return parsed.s_addr;
}

bool ParseCycleEntry(const std::string& value, CycleEntry& entry)
{
    std::vector<std::string> fields;
    KsvUtil::StringHelp::Split(value, "|", fields);
    // "1|2|3" fails here, and so does an eighth field.
    if (fields.size() != 7)
        return false;
    try {
        // The result is built in a local copy, so entry is untouched when a number throws.
        CycleEntry parsed;
        parsed.input = KsvUtil::StringHelp::StringToInt(fields[0]);
        // An unparsable address does not fail the entry; it just yields 0.
        parsed.ip = ParseCycleAddress(fields[1]);
        parsed.port = KsvUtil::StringHelp::StringToInt(fields[2]);
        parsed.cameraType = KsvUtil::StringHelp::StringToInt(fields[3]);
        parsed.protocol = CameraProtocolFlags(fields[4]);
        parsed.decoder = KsvUtil::StringHelp::StringToInt(fields[5]);
        parsed.channel = KsvUtil::StringHelp::StringToInt(fields[6]);
        entry = parsed;
        return true;
    } catch (const KsvUtil::StringHelpException&) {
        // A hand-typed number the parser refuses: the entry is left out.
        return false;
    }
}

std::int32_t CyclePeriodMs(std::int32_t cycleTimeSeconds)
{
    // 0 or -5 gives 100 ms; 5 gives 5000 ms.
    return cycleTimeSeconds <= 0 ? 100 : SecondsToMs(cycleTimeSeconds);
}

// -3 gives 0 ms; 2 gives 2000 ms.
std::int32_t CycleDelayMs(std::int32_t delaySeconds) { return delaySeconds < 0 ? 0 : SecondsToMs(delaySeconds); }

std::int32_t NextCycleSection(std::int32_t last, std::int32_t sectionCount)
{
    // With sectionCount 3, the sequence runs 0→1, 1→2, 2→3, 3→1, and any last above 3 also goes to
    // 1.
    return last >= sectionCount ? 1 : last + 1;
}

// For example, 2 gives "Test2".
std::string CycleSectionName(std::int32_t number) { return "Test" + KsvUtil::StringHelp::IntToString(number); }

std::string CycleFileBeside(const std::string& executable)
{
    const std::size_t slash = executable.rfind('/');
    // "/opt/app/wall" gives "/opt/app/Cycling/Tests.ini"; a path with no slash gives the relative
    // "Cycling/Tests.ini".
    const std::string folder = slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
    return folder + "Cycling/Tests.ini";
}

std::string CycleFileMissingText(const std::string& path)
{
    const std::string text = "File Not found:" + path + " Try Again?";
    // Utf8PrefixLength gives the longest prefix of at most 511 bytes that does not split a
    // character.
    return text.substr(0, Utf8PrefixLength(text, 511));
}
