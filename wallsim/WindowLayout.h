#pragma once
// Where things are in a window the wall renders into, as pure functions of the
// window's client size, so that a screenshot test computes what it expects.
//
// The picture: the source rectangle of the input's test pattern (TestPattern.h,
// at the source's full size), turned clockwise by the rotation and scaled to
// the whole window, one source point per window pixel (WindowToSource), its
// colours changed by the input's colour settings (ColourAdjust.h). Drawn
// over it, upright whatever the rotation:
//  - the label box at the top-left corner (LabelBox): black, with the text of
//    LabelText in white 5 x 7 cell glyphs of LabelScale pixels per cell;
//  - the mark band along the bottom (MarkBand): black, with an orange block
//    (MarkBlock) that moves on with every frame painted.
// An input without a signal shows kNoSignalColour instead of the picture, with
// "NO SIGNAL" in kNoSignalTextColour in the middle, and the label and the band.
#include <cstdint>
#include <string>

#include "TestPattern.h"

namespace layout {

// A rectangle of window pixels, right and bottom exclusive.
struct Box {
    std::int32_t left, top, right, bottom;
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr PatternColour kLabelBackground = {0, 0, 0};
constexpr PatternColour kLabelText = {255, 255, 255};
constexpr PatternColour kBandColour = {0, 0, 0};
constexpr PatternColour kMarkColour = {255, 128, 0};
constexpr PatternColour kNoSignalColour = {32, 32, 32};
constexpr PatternColour kNoSignalTextColour = {200, 200, 200};

// A glyph is 5 x 7 cells and takes 6 cells across with its gap.
constexpr std::int32_t kGlyphWidth = 5;
constexpr std::int32_t kGlyphHeight = 7;
constexpr std::int32_t kGlyphAdvance = 6;

struct SourcePoint {
    std::int32_t x, y;
};

// The source point shown at window pixel (wx, wy) of a width x height window:
// the centre of the pixel, mapped through the turn into the source rectangle
// (not empty) and rounded down. quarterTurns is 0 to 3, clockwise.
inline SourcePoint WindowToSource(int quarterTurns, const Box& source, std::int32_t width, std::int32_t height,
                                  std::int32_t wx, std::int32_t wy)
{
    // Position along the source's x and y as (2i + 1) / (2n): i of n pixels.
    std::int64_t ix = wx, nx = width, iy = wy, ny = height;
    switch (quarterTurns & 3) {
    case 1:  // the source's top runs down the window's right edge
        ix = wy, nx = height, iy = width - 1 - wx, ny = width;
        break;
    case 2: ix = width - 1 - wx, iy = height - 1 - wy; break;
    case 3: ix = height - 1 - wy, nx = height, iy = wx, ny = width; break;
    default: break;
    }
    const std::int64_t sw = source.right - source.left;
    const std::int64_t sh = source.bottom - source.top;
    return SourcePoint{static_cast<std::int32_t>(source.left + (2 * ix + 1) * sw / (2 * nx)),
                       static_cast<std::int32_t>(source.top + (2 * iy + 1) * sh / (2 * ny))};
}

// The label's text: the stream id, then board/input, e.g. "101 0/0".
inline std::string LabelText(std::int32_t id, std::int32_t board, std::int32_t input)
{
    return std::to_string(id) + " " + std::to_string(board) + "/" + std::to_string(input);
}

// Pixels per glyph cell for a text of chars characters: a tenth of the height,
// bounded so that the text takes at most three quarters of the width.
inline std::int32_t TextScale(std::int32_t width, std::int32_t height, std::int32_t chars, std::int32_t heightShare)
{
    const std::int32_t byHeight = height / (heightShare * kGlyphHeight);
    const std::int32_t byWidth = chars > 0 ? width * 3 / 4 / (kGlyphAdvance * chars) : byHeight;
    const std::int32_t s = byHeight < byWidth ? byHeight : byWidth;
    return s > 0 ? s : 1;
}

inline std::int32_t LabelScale(std::int32_t width, std::int32_t height, std::int32_t chars)
{
    return TextScale(width, height, chars, 10);
}

// The label box: a margin of one cell around the glyphs.
inline Box LabelBox(std::int32_t width, std::int32_t height, std::int32_t chars)
{
    const std::int32_t s = LabelScale(width, height, chars);
    return Box{0, 0, s * (kGlyphAdvance * chars + 1), s * (kGlyphHeight + 2)};
}

// The "NO SIGNAL" text: a fifth of the height, in the middle of the window.
inline Box NoSignalBox(std::int32_t width, std::int32_t height)
{
    const std::int32_t chars = 9;
    const std::int32_t s = TextScale(width, height, chars, 5);
    const std::int32_t w = s * (kGlyphAdvance * chars - 1);
    const std::int32_t h = s * kGlyphHeight;
    return Box{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h};
}

inline Box MarkBand(std::int32_t width, std::int32_t height)
{
    const std::int32_t rows = height / 32 > 2 ? height / 32 : 2;
    return Box{0, height - rows, width, height};
}

// The block of frame n: a sixteenth of the width, stepping a sixty-fourth of
// the width each frame and starting over at the left.
inline Box MarkBlock(std::int32_t width, std::int32_t height, std::uint32_t frame)
{
    const Box band = MarkBand(width, height);
    std::int32_t w = width / 16 > 4 ? width / 16 : 4;
    if (w > width)
        w = width;
    const std::uint64_t step = width / 64 > 1 ? static_cast<std::uint64_t>(width / 64) : 1u;
    const std::uint64_t positions = static_cast<std::uint64_t>(width - w) + 1;
    const std::int32_t x = static_cast<std::int32_t>(frame * step % positions);
    return Box{x, band.top, x + w, band.bottom};
}

}  // namespace layout
