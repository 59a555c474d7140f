/*
 * Decides which inputs can be laid out and computes a grid of equal windows over one output
 * rectangle. TileWindows shrinks the start size by a fifth at a time until Places says the output
 * holds count windows. It then walks positions left to right and top to bottom, wrapping rows by
 * the TileRows rule; either every window gets a position or none does.
 */
#include "Tiling.h"

#include "wallapi/VwCodes.h"

bool IsUsableInput(bool ready, std::uint32_t kind, std::uint32_t status)
{
    // A non-IP input counts once it is ready; an IP input also needs STATUS_CAMERA_CONNECTED in
    // its status.
    return ready && !(kind == STREAM_KIND_IP && !(status & STATUS_CAMERA_CONNECTED));
}

namespace {

// Windows of w x h the output holds (sides as unsigned 32-bit numbers, the
// product in 64 bits so that no huge output wraps to a small count).
std::uint64_t Places(std::uint32_t outputWidth, std::uint32_t outputHeight, std::int32_t w, std::int32_t h)
{
    return static_cast<std::uint64_t>(outputWidth / static_cast<std::uint32_t>(w)) *
           (outputHeight / static_cast<std::uint32_t>(h));
}

}  // namespace

Tiling TileWindows(const RECT& output, std::int32_t width, std::int32_t height, std::uint32_t count, TileRows rows)
{
    Tiling tiling;
    if (width < 1 || height < 1)
        width = height = 250;
    if (count == 0)
        return tiling;
    if (output.right <= output.left || output.bottom <= output.top)
        return tiling;
    const auto outputWidth = static_cast<std::uint32_t>(output.right) - static_cast<std::uint32_t>(output.left);
    const auto outputHeight = static_cast<std::uint32_t>(output.bottom) - static_cast<std::uint32_t>(output.top);
    // Example: a 1920 x 1080 output holds 7 x 4 = 28 windows of 250 x 250, fewer than 40; at 200 x
    // 200 it holds 9 x 5 = 45, so 200 is used.
    while (Places(outputWidth, outputHeight, width, height) < count) {
        const auto w = static_cast<std::int32_t>(width * 0.8);
        const auto h = static_cast<std::int32_t>(height * 0.8);
        if (w < 1 || h < 1)
            return tiling;
        width = w;
        height = h;
    }
    tiling.width = width;
    tiling.height = height;

    const auto right = static_cast<std::uint32_t>(output.right);
    const auto w = static_cast<std::uint32_t>(width);
    std::int32_t x = output.left;
    std::int32_t y = output.top;
    for (std::uint32_t i = 0; i < count; ++i) {
        tiling.positions.push_back(TilePosition{x, y});
        // Over 0..1000 at width 250, Board places x at 0, 250, 500 and 750, wrapping only at 750
        // because the next window would end at 1250; All wraps after 500, since 750 + 250 reaches
        // 1000, giving three windows per row.
        if (rows == TileRows::Board) {
            if (static_cast<std::uint32_t>(x) + 2 * w > right) {
                x = output.left;
                y += height;
            } else {
                x += width;
            }
        } else {
            x += width;
            if (static_cast<std::uint32_t>(x) + w >= right) {
                x = output.left;
                y += height;
            }
        }
    }
    return tiling;
}
