/*
 * Helpers for the create panel that need no window: reading an input label's leading index,
 * scaling rates and sizes by fifths, checking a window against the desktop, and cutting a
 * description to its first line.
 */
#include "CreatePanelRules.h"

#include <limits>

bool LeadingInputIndex(const std::string& label, std::uint32_t& index)
{
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (char c : label) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value never grows far: "4294967295" fits, while
        // "4294967296" returns false.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    index = static_cast<std::uint32_t>(value);
    return true;
}

namespace {

// Fifths kept for entries 1 to 4; 0 for every other entry.
std::uint32_t Fifths(int entry) { return entry >= 1 && entry <= 4 ? static_cast<std::uint32_t>(5 - entry) : 0; }

std::int32_t Fraction(std::uint32_t fifths, std::int32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * fifths / 5u);
}

}  // namespace

std::int32_t EasyFrameRate(int entry, std::int32_t sourceRate) { return Fraction(Fifths(entry), sourceRate); }

PrescaleSize EasyPrescale(int entry, std::int32_t width, std::int32_t height)
{
    const std::uint32_t fifths = Fifths(entry);
    return PrescaleSize{Fraction(fifths, width), Fraction(fifths, height)};
}

WindowPlacement CheckWindowPlacement(int left, int top, int width, int height, int desktopWidth, int desktopHeight)
{
    if (height <= 0 || width <= 0)
        return WindowPlacement::TooSmall;
    const auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    // Example: left 1520 plus width 400 is 1920, which fits a 1920-wide desktop; width 401 is too
    // large.
    if (u(left) + u(width) > u(desktopWidth) || u(top) + u(height) > u(desktopHeight))
        return WindowPlacement::TooLarge;
    return WindowPlacement::Fits;
}

// With no line end, find_first_of gives npos and substr keeps the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }
