// Rectangle functions with the usual desktop semantics (see Rect.h).
// Arithmetic is done in 64 bits and clamped to the int32 range, so nothing wraps.
#include "Rect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

std::int32_t Clamp32(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(std::max(v, lo), hi));
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

bool SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return false;
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
    return true;
}

bool SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

// A null rectangle counts as empty (as on Windows): nothing is there.
bool IsRectEmpty(const RECT* r) { return !r || Empty(*r); }

bool CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return false;
    *dst = *src;
    return true;
}

bool EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return false;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

bool IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return false;
    RECT r;
    r.left = std::max(a->left, b->left);
    r.top = std::max(a->top, b->top);
    r.right = std::min(a->right, b->right);
    r.bottom = std::min(a->bottom, b->bottom);
    // An empty operand always gives an empty result here, and so do adjacent ones.
    if (Empty(r)) {
        *dst = RECT{0, 0, 0, 0};
        return false;
    }
    *dst = r;
    return true;
}

bool UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return false;
    const bool aEmpty = Empty(*a);
    const bool bEmpty = Empty(*b);
    RECT r;
    if (aEmpty && bEmpty) {
        *dst = RECT{0, 0, 0, 0};
        return false;
    }
    if (aEmpty) {
        r = *b;
    } else if (bEmpty) {
        r = *a;
    } else {
        r.left = std::min(a->left, b->left);
        r.top = std::min(a->top, b->top);
        r.right = std::max(a->right, b->right);
        r.bottom = std::max(a->bottom, b->bottom);
    }
    *dst = r;  // dst may be a or b
    return true;
}

bool InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return false;
    r->left = Clamp32(std::int64_t{r->left} - dx);
    r->top = Clamp32(std::int64_t{r->top} - dy);
    r->right = Clamp32(std::int64_t{r->right} + dx);
    r->bottom = Clamp32(std::int64_t{r->bottom} + dy);
    return true;
}

bool OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return false;
    r->left = Clamp32(std::int64_t{r->left} + dx);
    r->top = Clamp32(std::int64_t{r->top} + dy);
    r->right = Clamp32(std::int64_t{r->right} + dx);
    r->bottom = Clamp32(std::int64_t{r->bottom} + dy);
    return true;
}
