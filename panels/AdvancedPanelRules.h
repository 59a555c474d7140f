#pragma once
// The advanced panel's rules that need no window: the deinterlace filters it
// offers, the settings it shows for a record, the frame size, the FPGA and
// serial texts of the input's board, and how its number fields are read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Rect.h"
#include "wallapi/VwRecords.h"

// One deinterlace filter as "ID_ADV_FILTER" offers it: its position in the
// choice is its position in the list, not its value.
struct FilterChoice {
    std::string name;
    std::int32_t value;  // StreamFiltering
};

// The five filters in the order of the choice.
std::vector<FilterChoice> DeinterlaceFilters();

// What the panel shows of the settings that have an "on" bit: a value whose
// bit is clear reads 0, so that Apply leaves it off.
struct ShownSettings {
    std::int32_t decimation;
    std::int32_t prescaleWidth;
    std::int32_t prescaleHeight;
    RECT crop;
};
ShownSettings ShownSettingsOf(const StreamRecord& record);

// Megabytes of one frame at 4 bytes per pixel after prescale, "%2.2f".
std::string FrameSizeText(const StreamRecord& record);

// Model names and firmware versions of the board's first two FPGAs.
struct FpgaTexts {
    std::string model1, version1, model2, version2;
};
// The first FPGA is the first record of the board, else the one at position
// 0; the second is the record right after it when it is of the same board.
FpgaTexts BoardFpgaTexts(const FpgaRecord* fpgas, std::uint32_t count, std::int32_t board);

// The serial of the board table entry at position, read up to its field's
// end; "" when the position is outside the table.
std::string BoardSerialText(const InputBoardRecord* boards, std::uint32_t count, std::int32_t position);

// A number field: blanks, an optional sign and the leading decimal digits;
// anything after them is ignored. 0 without digits or outside 32 bits.
std::int32_t LeadingNumber(const std::string& text);
