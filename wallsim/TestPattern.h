#pragma once
// The picture of an input on the preview surface: 4 bytes per pixel (blue,
// green, red, unused 0), top row first. The same input and size always give
// the same bytes.
//
// The top eighth of the rows (at least one) is an id stripe: 32 cells across
// the width, cell i white when bit 31 - i of the stream id is set, else black.
// Below it, eight vertical colour bars (white, yellow, cyan, green, magenta,
// red, blue, black) rotated left by the id modulo 8, so neighbouring inputs differ.
#include <cstddef>
#include <cstdint>

// Writes the first bytes of the width x height picture into buffer
// (at most width * height * 4 bytes).
void FillTestPattern(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t* buffer,
                     std::size_t bytes);
