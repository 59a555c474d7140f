#pragma once
// The create panel's rules that need no window: the input index of a label,
// the easy form's fractions, the size and position check, the description line.
#include <cstdint>
#include <string>

#include "wall/StreamWindows.h"

// The leading decimal number of an input label ("12 (Board 1) - RGB ..." is
// 12); false when the text does not begin with a digit or the number does not
// fit in 32 bits.
bool LeadingInputIndex(const std::string& label, std::uint32_t& index);

// The easy form's frame rate for entry p of "ID_CREATE_PERFORMANCE": 4/5,
// 3/5, 2/5 or 1/5 of the source rate for entries 1 to 4 (unsigned 32-bit,
// multiplication first, truncating); 0 (no decimation) for any other entry.
std::int32_t EasyFrameRate(int entry, std::int32_t sourceRate);

// The easy form's picture size for entry q of "ID_CREATE_QUALITY", the same
// fractions of the input's width and height; 0 x 0 (no prescale) otherwise.
PrescaleSize EasyPrescale(int entry, std::int32_t width, std::int32_t height);

enum class WindowPlacement { Fits, TooSmall, TooLarge };
// A window of the normal form: too small when either side is not positive,
// too large when it reaches past the desktop's right or bottom edge (sums and
// comparison unsigned 32-bit); ending exactly on the edge fits.
WindowPlacement CheckWindowPlacement(int left, int top, int width, int height, int desktopWidth, int desktopHeight);

// The text up to the first line end: LF, CR LF or a lone CR.
std::string FirstLine(const std::string& text);
