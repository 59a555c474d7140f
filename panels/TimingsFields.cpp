/*
 * Turns the eleven timing entry texts into an InputModeRecord and formats a mode's list entry.
 * ParseTimingFields maps each text by position onto one record field through ParseTimingField and
 * stops at the first text that fails, so the fields before it are already written.
 */
#include "TimingsFields.h"

#include <limits>

const std::array<const char*, 11> kTimingFields = {"ID_WIDTH_TIMINGS",  "ID_HEIGHT_TIMINGS", "ID_REFRESH_TIMINGS",
                                                   "ID_PCLOCK_TIMINGS", "ID_HFREQ_TIMINGS",  "ID_HFP_TIMINGS",
                                                   "ID_HSYNC_TIMINGS",  "ID_HBP_TIMINGS",    "ID_VFP_TIMINGS",
                                                   "ID_VSYNC_TIMINGS",  "ID_VBP_TIMINGS"};

bool ParseTimingField(const std::string& text, std::int32_t& value)
{
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at == text.size())
        return false;  // empty, or a lone sign
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Bounding the magnitude at INT32_MAX + 1 keeps the 64-bit sum from overflowing on long
        // digit runs and still admits "-2147483648".
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    // Only a positive number can be out of range here: "2147483648" gets through the loop with
    // magnitude 2^31 but fails this check.
    if (number > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

int ParseTimingFields(const std::array<std::string, 11>& texts, InputModeRecord& mode)
{
    // Text i lands in fields[i], so this order must match kTimingFields.
    std::int32_t* const fields[11] = {&mode.width,       &mode.height,      &mode.refresh,   &mode.pixelClock,
                                      &mode.hFrequency,  &mode.hFrontPorch, &mode.hSync,     &mode.hBackPorch,
                                      &mode.vFrontPorch, &mode.vSync,       &mode.vBackPorch};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ParseTimingField(texts[i], *fields[i]))
            return static_cast<int>(i);
    return -1;
}

std::string TimingEntry(const InputModeRecord& mode)
{
    return std::to_string(mode.width) + " x " + std::to_string(mode.height) + " @ " + std::to_string(mode.refresh) +
           "Hz";
}
