#pragma once
// Rectangles with the usual desktop semantics: right and bottom are exclusive,
// a rectangle is empty when right <= left or bottom <= top.
#include <cstdint>

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
static_assert(sizeof(RECT) == 16, "RECT is four int32");

bool IsRectEmpty(const RECT* r);
bool EqualRect(const RECT* a, const RECT* b);
// False, and dst all zero, when the two do not overlap (adjacent ones do not).
bool IntersectRect(RECT* dst, const RECT* a, const RECT* b);
// Empty operands are ignored; false, and dst all zero, when both are empty.
bool UnionRect(RECT* dst, const RECT* a, const RECT* b);
