/*
 * Fills a buffer that holds 4 bytes per pixel with the test picture. Each pixel is computed on its
 * own by TestPatternPixel. The byte bound may cut the picture short or end partway through a
 * pixel.
 */
#include "TestPattern.h"

namespace {

// The pixel index is split into x and y by the width. For example, with width 10, pixel 23 is x 3,
// y 2.
void PixelBytes(std::int32_t id, std::int32_t width, std::int32_t height, std::size_t pixel, std::uint8_t out[4])
{
    const PatternColour c =
        TestPatternPixel(id, width, height, static_cast<std::int32_t>(pixel % static_cast<std::size_t>(width)),
                         static_cast<std::int32_t>(pixel / static_cast<std::size_t>(width)));
    out[0] = c.b;
    out[1] = c.g;
    out[2] = c.r;
    out[3] = 0;
}

}  // namespace

void FillTestPattern(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t* buffer, std::size_t bytes)
{
    if (width <= 0 || height <= 0 || !buffer)
        return;
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The bound is clamped to the whole picture, so a larger buffer keeps its extra bytes
    // untouched.
    if (bytes > total)
        bytes = total;
    for (std::size_t i = 0; i + 4 <= bytes; i += 4)
        PixelBytes(id, width, height, i / 4, buffer + i);
    // A partial last pixel (a bound that is no multiple of 4) gets its first bytes.
    const std::size_t whole = bytes / 4 * 4;
    // Suppose bytes is 10. Then whole is 8, and only the first two bytes of pixel 2 are written.
    if (whole < bytes) {
        std::uint8_t px[4];
        PixelBytes(id, width, height, whole / 4, px);
        for (std::size_t k = 0; whole + k < bytes; ++k)
            buffer[whole + k] = px[k];
    }
}
