// Fuzzes the texts an operator types that the program reads as numbers: the
// statistics dialog's cells (a timing in the Format cell, a decimation or
// prescale number), the custom-timings entry fields and the preview
// dimension prompts. Each parse is checked against the C library's reading of
// the same text.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "panels/StreamGridTexts.h"
#include "panels/TimingsFields.h"
#include "wall/PreviewSide.h"

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// strtoll's reading of text from at: true and the 32-bit value when a number
// that fits is there.
bool StrtolInt32(const std::string& text, std::size_t& at, std::int32_t& value)
{
    const char* start = text.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    at += static_cast<std::size_t>(end - start);
    value = static_cast<std::int32_t>(number);
    return true;
}

// The whole text as one number of strtoll, with no blank before it.
bool WholeInt32(const std::string& text, std::int32_t& value)
{
    std::size_t at = 0;
    return !text.empty() && text[0] != ' ' && !(text[0] >= '\t' && text[0] <= '\r') && StrtolInt32(text, at, value) &&
           at == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // What a text control hands over never holds a NUL.
    const std::string text = raw.substr(0, raw.find('\0'));

    // The Format cell: three integers, whatever follows ignored.
    TypedTiming timing{};
    std::size_t at = 0;
    TypedTiming expected{};
    const bool three = StrtolInt32(text, at, expected.width) && StrtolInt32(text, at, expected.height) &&
                       StrtolInt32(text, at, expected.refresh);
    Check(ParseTypedTiming(text, timing) == three);
    if (three)
        Check(timing.width == expected.width && timing.height == expected.height && timing.refresh == expected.refresh);

    // A decimation or prescale cell: digits only, between blanks.
    std::int32_t cell = -1;
    std::int32_t whole = 0;
    const std::size_t first = text.find_first_not_of(" \t");
    const std::string inner =
        first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    const bool cellNumber = AllDigits(inner) && WholeInt32(inner, whole);
    Check(ParseCellNumber(text, cell) == cellNumber);
    if (cellNumber)
        Check(cell == whole && cell >= 0);

    // A custom-timings field: a sign, then digits only.
    std::int32_t field = 0;
    const std::string digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
    const bool fieldNumber = AllDigits(digits) && WholeInt32(text, whole);
    Check(ParseTimingField(text, field) == fieldNumber);
    if (fieldNumber)
        Check(field == whole);

    // The eleven fields split at blanks: the first that fails is the one reported.
    std::array<std::string, 11> texts;
    std::size_t start = 0;
    for (std::string& t : texts) {
        const std::size_t end = text.find(' ', start);
        t = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    InputModeRecord mode{};
    const int failed = ParseTimingFields(texts, mode);
    int firstBad = -1;
    for (std::size_t i = 0; i < texts.size() && firstBad < 0; ++i)
        if (!ParseTimingField(texts[i], field))
            firstBad = static_cast<int>(i);
    Check(failed == firstBad);
    if (failed < 0) {
        Check(ParseTimingField(texts[0], field) && field == mode.width);
        Check(ParseTimingField(texts[10], field) && field == mode.vBackPorch);
    }

    // A preview side: digits only, 1 to the largest side (leading zeros count for nothing).
    std::uint32_t side = 0;
    const std::size_t significant = text.find_first_not_of('0');
    const bool sideNumber = AllDigits(text) && significant != std::string::npos &&
                            WholeInt32(text.substr(significant), whole) && whole >= 1 &&
                            static_cast<std::uint32_t>(whole) <= kMaxPreviewSide;
    Check(ParsePreviewSide(text, side) == sideNumber);
    if (sideNumber)
        Check(side == static_cast<std::uint32_t>(whole));
    return 0;
}
