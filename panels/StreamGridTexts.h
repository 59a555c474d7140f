#pragma once
// What the statistics dialog writes into its cells, and how it reads what the
// operator types into them; no window involved.
#include <array>
#include <cstdint>
#include <string>

#include "wallapi/VwRecords.h"

enum GridColumn {
    GRID_FORMAT = 0,
    GRID_CONNECTION = 1,
    GRID_RESOLUTION = 2,
    GRID_DECIMATION = 3,
    GRID_PRESCALE_X = 4,
    GRID_PRESCALE_Y = 5,
    GRID_RENDER = 6,
    GRID_CAPTURE = 7,
    GRID_SOURCE_CHANGES = 8,
    GRID_COLUMNS = 9,
};

// The column labels, in column order.
extern const std::array<const char*, GRID_COLUMNS> kGridColumnLabels;

// "YUV", "RGB" or "IP" for the three kinds; "" for any other.
std::string KindWord(std::uint32_t kind);
// "Composite", "SVideo", "Component", "VGA", "DVI/HDMI", "SDI" for 1 to 6; "" for any other.
std::string ConnectorWord(std::int32_t connection);

// Columns 0 to 5 of an input's row.
struct GridRowTexts {
    std::string format;
    std::string connection;
    std::string resolution;
    std::string decimation;
    std::string prescaleX;
    std::string prescaleY;
};
GridRowTexts RowTexts(const StreamRecord& record, bool ready, std::int32_t connection);

// Columns 6 to 8.
struct GridRateTexts {
    std::string render;
    std::string capture;
    std::string sourceChanges;
};
GridRateTexts RateTexts(bool ready, int rendered, int captured, std::int32_t sourceChanges);

// The timing typed into a Format cell: three integers separated by blanks,
// whatever follows them ignored ("1024 768 60"); false unless all three are
// there and fit in 32 bits.
struct TypedTiming {
    std::int32_t width;
    std::int32_t height;
    std::int32_t refresh;
};
bool ParseTypedTiming(const std::string& text, TypedTiming& timing);

// A decimation or prescale cell: wholly an unsigned decimal number that fits
// in 32 bits, blanks before and after it allowed ("30", "  30 "); false for an
// empty text, letters, a sign, a blank within the number ("3 0") or trailing
// text ("30abc").
bool ParseCellNumber(const std::string& text, std::int32_t& value);
