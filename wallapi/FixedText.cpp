/*
 * Converts between the library's fixed-size char fields and std::string. Reads stop at the first
 * NUL or the field's end. Writes cut on a UTF-8 character boundary and always leave at least one
 * terminating zero.
 */
#include "FixedText.h"

#include <cstring>

std::string FixedFieldText(const char* field, std::size_t size)
{
    if (!field || size == 0)
        return std::string();
    return std::string(field, strnlen(field, size));
}

std::size_t Utf8PrefixLength(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t length = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

void CopyFixedText(char* field, std::size_t size, const std::string& text)
{
    if (!field || size == 0)
        return;
    std::size_t length = Utf8PrefixLength(text, size - 1);
    std::memcpy(field, text.data(), length);
    // size - length is at least 1 because length is at most size - 1, so the field always ends in
    // a NUL.
    std::memset(field + length, 0, size - length);
}
