/*
 * Rules behind the advanced panel that need no window: the deinterlace filter list, the settings
 * shown for a stream record, the frame-size text, the FPGA and serial texts of a board, and how
 * number fields are read. Each function works only on the records or text it is given, using
 * FpgaModelName and FixedFieldText from the wall API to turn codes and fixed-size fields into
 * text.
 */
#include "AdvancedPanelRules.h"

#include <cstdio>
#include <limits>

#include "wallapi/FixedText.h"
#include "wallapi/VwCodeTables.h"
#include "wallapi/VwCodes.h"

std::vector<FilterChoice> DeinterlaceFilters()
{
    // The order here is the order of the choice, so a selected position indexes this list
    // directly; reordering entries changes which filter each position picks.
    return {{"Bob", FILTERING_BOB},
            {"Weave", FILTERING_WEAVE},
            {"Single Field: Top Field", FILTERING_TOP_FIELD},
            {"Single Field: Bottom Field", FILTERING_BOTTOM_FIELD},
            {"Adaptive", FILTERING_ADAPTIVE}};
}

ShownSettings ShownSettingsOf(const StreamRecord& record)
{
    // A value is reported only when its on bit is set in record.settings, so a stale decimation or
    // crop behind a clear bit shows as 0.
    const auto on = [&](std::uint32_t bit) { return (record.settings & bit) != 0; };
    ShownSettings shown;
    shown.decimation = on(SETTING_DECIMATION) ? record.decimation : 0;
    shown.prescaleWidth = on(SETTING_PRESCALE_X) ? record.prescaleWidth : 0;
    shown.prescaleHeight = on(SETTING_PRESCALE_Y) ? record.prescaleHeight : 0;
    shown.crop = on(SETTING_CROP) ? record.crop : RECT{0, 0, 0, 0};
    return shown;
}

std::string FrameSizeText(const StreamRecord& record)
{
    // Each axis takes its prescaled size only when its own bit is set; for example, 1920 by 1080
    // unscaled gives 1920*1080*4/1048576, shown as "7.91".
    const double w = (record.settings & SETTING_PRESCALE_X) ? record.prescaleWidth : record.width;
    const double h = (record.settings & SETTING_PRESCALE_Y) ? record.prescaleHeight : record.height;
    char text[64];
    std::snprintf(text, sizeof text, "%2.2f", w * h * 4.0 / 1048576.0);
    return text;
}

namespace {

std::string VersionText(const FpgaRecord& fpga)
{
    return std::to_string(fpga.versionMajor) + "." + std::to_string(fpga.versionMinor);
}

}  // namespace

FpgaTexts BoardFpgaTexts(const FpgaRecord* fpgas, std::uint32_t count, std::int32_t board)
{
    FpgaTexts texts{"None", "None", "None", "None"};
    std::uint32_t first = 0;
    while (first < count && fpgas[first].board != board)
        ++first;
    // When no record has the board, the FPGA at position 0 is used even though it belongs to
    // another board; with count 0 the next check returns the four "None" texts.
    if (first == count)
        first = 0;
    if (first >= count)
        return texts;
    // An unknown first model leaves both first texts "None", while an unknown second model becomes
    // "" and its version is still shown.
    if (const char* model = FpgaModelName(fpgas[first].model)) {
        texts.model1 = model;
        texts.version1 = VersionText(fpgas[first]);
    }
    const std::uint32_t second = first + 1;
    if (second < count && fpgas[second].board == board) {
        const char* model = FpgaModelName(fpgas[second].model);
        texts.model2 = model ? model : "";
        texts.version2 = VersionText(fpgas[second]);
    }
    return texts;
}

std::string BoardSerialText(const InputBoardRecord* boards, std::uint32_t count, std::int32_t position)
{
    if (position < 0 || static_cast<std::uint32_t>(position) >= count)
        return "";
    return FixedFieldText(boards[position].serial, sizeof boards[position].serial);
}

std::int32_t LeadingNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t start = i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops once the digits pass 2147483648, so the 64-bit value cannot overflow; allowing
        // that one extra lets "-2147483648" read as the minimum, while "2147483648" fails the
        // range test below and gives 0.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return 0;
    }
    // No digits after the blanks and sign, as in "-" or "abc", reads 0; " 12px" reads 12.
    if (i == start)
        return 0;
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}
