// Rectangle functions with the usual desktop semantics (see Rect.h).
#include "Rect.h"

#include <algorithm>

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// A null rectangle counts as empty (as on Windows): nothing is there.
bool IsRectEmpty(const RECT* r) { return !r || Empty(*r); }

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
