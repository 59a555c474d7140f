#pragma once
// A 5 x 7 cell font for the labels the wall draws into windows: digits, the
// letters of "NO SIGNAL", '/', '-' and space. Unknown characters are blank.
#include <cstdint>

// Row 0 is the top; bit 4 of a row is its leftmost cell.
const std::uint8_t* GlyphRows(char c);
