#pragma once
// The place of a window read from a layout file, made fit for X11: a window's
// position is 16-bit signed and its size 16-bit unsigned and never 0 there, so
// values outside would be cut or refused by the server. Sizes are kept to 1 to
// 32767 and positions to -32768 to 32767; a layout with absurd values still
// opens its windows.
#include <cstdint>

struct WindowPlace {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

WindowPlace ClampWindowPlace(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
// One coordinate or one side, on the same rules.
std::int32_t ClampWindowPosition(std::int64_t value);
std::int32_t ClampWindowSize(std::int64_t value);
