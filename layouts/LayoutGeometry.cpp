/*
 * Each value is clamped on its own in 64 bits and only then narrowed, so the cast never cuts a
 * value: a width of 70000 becomes 32767, a width of 0 becomes 1, and an x of -40000 becomes
 * -32768.
 */
#include "LayoutGeometry.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMinPosition = -32768;
constexpr std::int64_t kMaxPosition = 32767;
constexpr std::int64_t kMinSize = 1;
constexpr std::int64_t kMaxSize = 32767;

std::int32_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

}  // namespace

std::int32_t ClampWindowPosition(std::int64_t value) { return Clamp(value, kMinPosition, kMaxPosition); }

std::int32_t ClampWindowSize(std::int64_t value) { return Clamp(value, kMinSize, kMaxSize); }

WindowPlace ClampWindowPlace(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    return WindowPlace{ClampWindowPosition(x), ClampWindowPosition(y), ClampWindowSize(width), ClampWindowSize(height)};
}
