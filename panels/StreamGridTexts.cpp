/*
 * Turns a library stream record and its rates into the texts of the statistics grid's cells, and
 * parses what is typed back into those cells. The Format cell is read as three integers by
 * ParseTypedTiming through ReadInteger, which moves one shared position through the text.
 * Decimation and prescale cells are read by ParseCellNumber, which accepts the blank padding of
 * the "%4d" texts that RowTexts writes.
 */
#include "StreamGridTexts.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "wallapi/VwCodes.h"

const std::array<const char*, GRID_COLUMNS> kGridColumnLabels = {"Format",     "Connection", "Resolution",
                                                                 "Decimation", "Prescale X", "Prescale Y",
                                                                 "Render",     "Capture",    "Source changes"};

namespace {

// Only space and tab are trimmed from a setting cell; any other whitespace makes ParseCellNumber
// fail.
const char kCellBlanks[] = " \t";

std::string Printf(const char* format, int value)
{
    // 32 bytes hold any int in these formats, and snprintf truncates rather than writing past the
    // buffer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Skips blanks, then reads an optional sign and at least one digit; false when
// there is no number or it does not fit in 32 bits.
bool ReadInteger(const std::string& text, std::size_t& at, std::int32_t& value)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // at is left past the digits read, so the next call continues from there: "1024 768 60" gives
    // 1024, 768 and 60 in three calls, while "1024x768 60" fails on the second call at 'x', which
    // is neither blank, sign nor digit.
    const std::size_t digits = at;
    std::int64_t magnitude = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        magnitude = magnitude * 10 + (text[at++] - '0');
        // The limit is one above INT32_MAX so that "-2147483648" can be read; magnitude stops
        // growing as soon as it passes that limit, so it stays well within 64 bits.
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (at == digits)
        return false;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Only a positive 2147483648 gets this far out of range, and it is rejected here.
    if (signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

}  // namespace

std::string KindWord(std::uint32_t kind)
{
    switch (kind) {
    case STREAM_KIND_YUV: return "YUV";
    case STREAM_KIND_RGB: return "RGB";
    case STREAM_KIND_IP: return "IP";
    default: return "";
    }
}

std::string ConnectorWord(std::int32_t connection)
{
    static const char* const kWords[] = {"Composite", "SVideo", "Component", "VGA", "DVI/HDMI", "SDI"};
    // Range-checked before indexing, so any value outside the six connectors maps to an empty
    // text.
    if (connection < CONNECTION_COMPOSITE || connection > CONNECTION_SDI)
        return "";
    return kWords[connection - CONNECTION_COMPOSITE];
}

GridRowTexts RowTexts(const StreamRecord& record, bool ready, std::int32_t connection)
{
    GridRowTexts row;
    const bool ip = record.kind == STREAM_KIND_IP;
    // A not-ready input fills only the format, plus the resolution for IP; the other texts stay
    // empty.
    if (!ready) {
        row.format = ip ? "IP" : "inactive";
        if (ip)
            row.resolution = "unavailable";
        return row;
    }
    row.format = KindWord(record.kind);
    row.connection = ConnectorWord(connection);
    char text[64];
    bool inactive = false;
    // Interlaced is tested first, so an interlaced IP input shows its resolution even without a
    // camera. The height is doubled in unsigned arithmetic: 1920 by 540 at 60 shows as
    // "1920x1080i@60".
    if (record.flags & STREAM_INTERLACED) {
        std::snprintf(text, sizeof text, "%dx%d%s@%d", record.width,
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(record.height) * 2u), "i",
                      record.sourceRate);
        row.resolution = text;
    } else if (ip && !(record.status & STATUS_CAMERA_CONNECTED)) {
        row.resolution = "inactive";
        inactive = true;
    } else {
        std::snprintf(text, sizeof text, "%dx%d%s@%d", record.width, record.height, "p", record.sourceRate);
        row.resolution = text;
    }
    // An IP input without its camera leaves decimation and prescale empty; otherwise "%4d" pads
    // them, so 30 shows as "  30".
    if (!inactive) {
        row.decimation = Printf("%4d", record.decimation);
        row.prescaleX = Printf("%4d", record.prescaleWidth);
        row.prescaleY = Printf("%4d", record.prescaleHeight);
    }
    return row;
}

GridRateTexts RateTexts(bool ready, int rendered, int captured, std::int32_t sourceChanges)
{
    GridRateTexts rates;
    // Rates show only for a ready input, with at least two digits (5 shows as "05"); the
    // source-change count is written either way.
    if (ready) {
        rates.render = Printf("%02d", rendered);
        rates.capture = Printf("%02d", captured);
    }
    rates.sourceChanges = Printf("%d", sourceChanges);
    return rates;
}

bool ParseTypedTiming(const std::string& text, TypedTiming& timing)
{
    std::size_t at = 0;
    TypedTiming read{};
    if (!ReadInteger(text, at, read.width) || !ReadInteger(text, at, read.height) ||
        !ReadInteger(text, at, read.refresh))
        return false;
    timing = read;
    return true;
}

bool ParseCellNumber(const std::string& text, std::int32_t& value)
{
    // The cells show their numbers as "%4d": an edit in place keeps the blanks.
    const std::size_t first = text.find_first_not_of(kCellBlanks);
    if (first == std::string::npos)
        return false;
    // The text from the first to the last non-blank must be all digits, so "3 0" fails on the
    // inner blank and "-3" fails on the sign.
    const std::string digits = text.substr(first, text.find_last_not_of(kCellBlanks) + 1 - first);
    std::int64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        if (number > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}
