#include "TestPattern.h"

namespace {

struct Bgr {
    std::uint8_t b, g, r;
};

const Bgr kBars[8] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                      {255, 0, 255},   {0, 0, 255},   {255, 0, 0},   {0, 0, 0}};

Bgr PixelAt(std::int32_t id, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y)
{
    const std::int32_t stripeRows = height / 8 > 0 ? height / 8 : 1;
    if (y < stripeRows) {
        const std::int64_t cell = static_cast<std::int64_t>(x) * 32 / width;
        const bool set = (static_cast<std::uint32_t>(id) >> (31 - cell)) & 1u;
        return set ? Bgr{255, 255, 255} : Bgr{0, 0, 0};
    }
    const std::int64_t bar = static_cast<std::int64_t>(x) * 8 / width;
    const std::uint32_t shift = static_cast<std::uint32_t>(id) % 8u;
    return kBars[(bar + shift) % 8];
}

}  // namespace

void FillTestPattern(std::int32_t id, std::int32_t width, std::int32_t height, std::uint8_t* buffer,
                     std::size_t bytes)
{
    if (width <= 0 || height <= 0 || !buffer)
        return;
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > total)
        bytes = total;
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        const std::size_t pixel = i / 4;
        const Bgr c = PixelAt(id, width, height, static_cast<std::int32_t>(pixel % static_cast<std::size_t>(width)),
                              static_cast<std::int32_t>(pixel / static_cast<std::size_t>(width)));
        buffer[i] = c.b;
        buffer[i + 1] = c.g;
        buffer[i + 2] = c.r;
        buffer[i + 3] = 0;
    }
    // A partial last pixel (a bound that is no multiple of 4) gets its first bytes.
    const std::size_t whole = bytes / 4 * 4;
    if (whole < bytes) {
        const std::size_t pixel = whole / 4;
        const Bgr c = PixelAt(id, width, height, static_cast<std::int32_t>(pixel % static_cast<std::size_t>(width)),
                              static_cast<std::int32_t>(pixel / static_cast<std::size_t>(width)));
        const std::uint8_t px[4] = {c.b, c.g, c.r, 0};
        for (std::size_t k = 0; whole + k < bytes; ++k)
            buffer[whole + k] = px[k];
    }
}
