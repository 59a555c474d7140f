#pragma once
// Composes the frames the wall shows in a window into a pixel buffer, in the
// window's own pixel format; no X here. The layout is WindowLayout.h's.
#include <cstdint>
#include <vector>

#include "RenderTarget.h"

// How a colour is packed into a 32-bit pixel: by the masks of a TrueColor
// visual, with every bit outside them (alpha of a 32-bit visual) set.
class PixelFormat {
public:
    PixelFormat() : PixelFormat(0xFF0000u, 0xFF00u, 0xFFu, 0u) {}
    PixelFormat(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t other);
    std::uint32_t Encode(const PatternColour& c) const
    {
        return Channel(c.r, m_red) | Channel(c.g, m_green) | Channel(c.b, m_blue) | m_other;
    }
    // The colour of a pixel made by the default format (0xRRGGBB).
    static PatternColour DecodeRgb(std::uint32_t pixel);

private:
    struct Mask {
        int shift = 0;
        int bits = 0;
    };
    static Mask MaskOf(std::uint32_t mask);
    static std::uint32_t Channel(std::uint8_t v, const Mask& m)
    {
        const std::uint32_t scaled = m.bits >= 8 ? static_cast<std::uint32_t>(v) << (m.bits - 8) : v >> (8 - m.bits);
        return m.bits > 0 ? scaled << m.shift : 0u;
    }
    Mask m_red, m_green, m_blue;
    std::uint32_t m_other;
};

// A frame of a width x height window, of which the top-left paintWidth x
// paintHeight pixels are kept (windows larger than the wall's limit are
// painted in part), rows of paintWidth pixels.
struct Canvas {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t paintWidth = 0;
    std::int32_t paintHeight = 0;
    std::vector<std::uint32_t> pixels;

    void Resize(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t limit);
};

// The picture (or "no signal") and the label; the band is left as it was.
void ComposePicture(const RenderTarget& target, const PixelFormat& format, Canvas& canvas);
// The mark band with the block of that frame.
void ComposeBand(std::uint32_t frame, const PixelFormat& format, Canvas& canvas);
