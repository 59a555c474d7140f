#include "layouts/LayoutText.h"

namespace {

// The length of the UTF-8 sequence that starts with lead, 0 when lead cannot
// start one.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the second byte is allowed after lead (no overlong forms, no
// surrogates, nothing above U+10FFFF); other continuation bytes are 0x80-0xBF.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}

// The length of the valid UTF-8 prefix of text; *incompleteTail is set when
// what follows it is the start of a sequence that the text's end cut short.
std::size_t ValidUtf8Prefix(const std::string& text, bool* incompleteTail)
{
    *incompleteTail = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0)
            return at;
        std::size_t i = 1;
        for (; i < length && at + i < text.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(text[at + i]);
            const bool fits = i == 1 ? SecondByteFits(lead, byte) : (byte >= 0x80 && byte <= 0xBF);
            if (!fits)
                return at;
        }
        if (i < length) {
            *incompleteTail = true;
            return at;
        }
        at += length;
    }
    return at;
}

std::string Latin1ToUtf8(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// text (valid UTF-8) cut to at most limit bytes at a character boundary.
std::string BoundUtf8(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

std::string TextFromFile(const std::string& bytes, std::size_t limit, bool cutShort)
{
    std::string raw = bytes.substr(0, bytes.find('\0'));
    const bool cut = raw.size() > limit || (cutShort && raw.size() == bytes.size());
    if (raw.size() > limit)
        raw.resize(limit);
    bool incompleteTail = false;
    const std::size_t valid = ValidUtf8Prefix(raw, &incompleteTail);
    if (valid == raw.size())
        return raw;
    if (cut && incompleteTail)
        return raw.substr(0, valid);
    return BoundUtf8(Latin1ToUtf8(raw), limit);
}

std::string TextForLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }
