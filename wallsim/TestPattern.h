#pragma once
// The picture of an input: the same function of (stream id, picture size,
// x, y) fills the preview surface and the attached windows, so that a test
// can compute the colour it expects anywhere.
//
// The top eighth of the rows (at least one) is an id stripe: 32 cells across
// the width, cell i white when bit 31 - i of the stream id is set, else black.
// Below it, eight vertical colour bars (white, yellow, cyan, green, magenta,
// red, blue, black) rotated left by the id modulo 8, so neighbouring inputs differ.
//
// On the preview surface the picture has the surface's size; in a window it
// has the source's size (the record's width x height) and is cut to the
// source rectangle (see WindowLayout.h).
#include <cstddef>
#include <cstdint>

struct PatternColour {
    std::uint8_t r, g, b;
    bool operator==(const PatternColour& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const PatternColour& o) const { return !(*this == o); }
};

// The rows of the id stripe in a picture of that height.
inline std::int32_t TestPatternStripeRows(std::int32_t height) { return height / 8 > 0 ? height / 8 : 1; }

// The colour at (x, y) of the width x height picture of input id; x and y
// within the picture, width and height above 0.
inline PatternColour TestPatternPixel(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t x,
                                      std::int32_t y)
{
    static const PatternColour kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                           {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    if (y < TestPatternStripeRows(height)) {
        const std::int64_t cell = static_cast<std::int64_t>(x) * 32 / width;
        const bool set = (static_cast<std::uint32_t>(id) >> (31 - cell)) & 1u;
        return set ? PatternColour{255, 255, 255} : PatternColour{0, 0, 0};
    }
    const std::int64_t bar = static_cast<std::int64_t>(x) * 8 / width;
    const std::uint32_t shift = static_cast<std::uint32_t>(id) % 8u;
    return kBars[(bar + shift) % 8];
}

// Writes the first bytes of the width x height picture into buffer
// (at most width * height * 4 bytes): 4 bytes per pixel (blue, green, red,
// unused 0), top row first.
void FillTestPattern(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t* buffer, std::size_t bytes);
