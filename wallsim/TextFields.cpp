#include "TextFields.h"

#include <cstring>

void CopyTextField(char* field, std::size_t size, const std::string& text)
{
    if (size == 0)
        return;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    // Back off continuation bytes so that no character is cut in two.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}
