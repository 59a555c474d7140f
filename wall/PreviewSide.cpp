/*
 * Parses decimal digits into a surface side. The limit is checked after each digit, so long input
 * cannot overflow, and "8193" fails at its last digit.
 */
#include "PreviewSide.h"

bool ParsePreviewSide(const std::string& text, std::uint32_t& side)
{
    if (text.empty())
        return false;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > kMaxPreviewSide)
            return false;
    }
    if (value < 1)
        return false;
    side = value;
    return true;
}
