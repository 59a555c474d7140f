#pragma once
// The grid that the bulk commands lay their windows out in over one GPU
// output, and the inputs they lay out.
#include <cstdint>
#include <vector>

#include "platform/Rect.h"

// Ready, and not an IP input without its camera connected.
bool IsUsableInput(bool ready, std::uint32_t kind, std::uint32_t status);

// How a row ends. Board: a window that ends on the right edge still fits the
// row. All: a window that would end on the right edge or beyond starts a new row.
enum class TileRows { Board, All };

struct TilePosition {
    std::int32_t x;
    std::int32_t y;
};

struct Tiling {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<TilePosition> positions;  // one per window, in the order given
};

// Lays out count windows over the output. The start size is width x height
// (250 x 250 when either is below 1); it shrinks to 8/10 (truncated) until the
// output holds count windows. Over an output that cannot hold them even at
// 1 x 1 (an empty rectangle above all) no window is placed.
Tiling TileWindows(const RECT& output, std::int32_t width, std::int32_t height, std::uint32_t count, TileRows rows);
