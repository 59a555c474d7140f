// Rectangle functions: table tests with the Windows semantics.
#include "platform/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// RECT lives in the global namespace: its printer must too, for gtest to find it.
static std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    // Prints a rectangle as {left,top,right,bottom}, so a failing row with R(1, 2, 3, 4) shows
    // {1,2,3,4} after its label.
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// Takes the edges in left, top, right, bottom order, the same order in which the tables below list
// them.
RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// Compares field by field without EqualRect, so the checks of the other calls do not depend on the
// call under test in EqualComparesTheFields.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every row with no intersection expects dst to end as kZero; kGuard's sevens differ from all
// expected results, so a call that leaves dst as it was fails the check.
const RECT kZero{0, 0, 0, 0};
const RECT kGuard{7, 7, 7, 7};  // a dst value that must stay when nothing may be touched

// One row of the emptiness table: a label for the failure message, the rectangle, and the expected
// result.
struct EmptyCase {
    const char* what;
    RECT r;
    bool empty;
};

// One row of the pair table: the expected return and dst of IntersectRect and of UnionRect, each
// checked with the operands in both orders.
struct PairCase {
    const char* what;
    RECT a;
    RECT b;
    bool intersects;
    RECT intersection;
    bool unionOk;
    RECT unionRect;
};

}  // namespace

TEST(Rect, IsRectEmptyTable)
{
    // The rows expect emptiness whenever right <= left or bottom <= top: (5,5,6,6) is one unit
    // wide and high and not empty, and the whole int range counts as not empty.
    const EmptyCase cases[] = {
        {"ordinary", R(0, 0, 10, 10), false},
        {"one pixel", R(5, 5, 6, 6), false},
        {"zero width", R(5, 0, 5, 10), true},
        {"zero height", R(0, 5, 10, 5), true},
        {"right left of left", R(10, 0, 5, 10), true},
        {"bottom above top", R(0, 10, 10, 5), true},
        {"all zero", R(0, 0, 0, 0), true},
        {"negative coordinates", R(-20, -20, -10, -10), false},
        {"negative inverted", R(-10, -10, -20, -20), true},
        {"full int range", R(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRectEmpty(&c.r), c.empty) << c.what << " " << c.r;
}

TEST(Rect, IntersectAndUnionTable)
{
    // Right and bottom edges are exclusive, so edges that only touch do not intersect; "one pixel
    // overlap" takes the larger lefts and tops and the smaller rights and bottoms, giving
    // (9,9,10,10); union ignores an empty operand however far away it lies, and fails with kZero
    // only when both operands are empty.
    const PairCase cases[] = {
        {"overlapping", R(0, 0, 10, 10), R(5, 5, 15, 15), true, R(5, 5, 10, 10), true, R(0, 0, 15, 15)},
        {"nested", R(0, 0, 100, 100), R(10, 20, 30, 40), true, R(10, 20, 30, 40), true, R(0, 0, 100, 100)},
        {"identical", R(1, 2, 3, 4), R(1, 2, 3, 4), true, R(1, 2, 3, 4), true, R(1, 2, 3, 4)},
        {"adjacent horizontally", R(0, 0, 10, 10), R(10, 0, 20, 10), false, kZero, true, R(0, 0, 20, 10)},
        {"adjacent vertically", R(0, 0, 10, 10), R(0, 10, 10, 20), false, kZero, true, R(0, 0, 10, 20)},
        {"touching corners", R(0, 0, 10, 10), R(10, 10, 20, 20), false, kZero, true, R(0, 0, 20, 20)},
        {"apart", R(0, 0, 10, 10), R(50, 50, 60, 60), false, kZero, true, R(0, 0, 60, 60)},
        {"one pixel overlap", R(0, 0, 10, 10), R(9, 9, 20, 20), true, R(9, 9, 10, 10), true, R(0, 0, 20, 20)},
        {"negative coordinates", R(-30, -30, -10, -10), R(-20, -25, 5, -15), true, R(-20, -25, -10, -15), true,
         R(-30, -30, 5, -10)},
        {"across the origin", R(-5, -5, 5, 5), R(0, -10, 10, 0), true, R(0, -5, 5, 0), true, R(-5, -10, 10, 5)},
        {"a empty (zero width) inside b", R(5, 5, 5, 8), R(0, 0, 10, 10), false, kZero, true, R(0, 0, 10, 10)},
        {"b empty (inverted) inside a", R(0, 0, 10, 10), R(8, 8, 2, 2), false, kZero, true, R(0, 0, 10, 10)},
        {"b empty far away is ignored by union", R(0, 0, 10, 10), R(100, 100, 100, 200), false, kZero, true,
         R(0, 0, 10, 10)},
        {"a empty far away is ignored by union", R(-100, -100, -200, -50), R(1, 1, 2, 2), false, kZero, true,
         R(1, 1, 2, 2)},
        {"both empty", R(0, 0, 0, 0), R(5, 5, 1, 1), false, kZero, false, kZero},
    };
    for (const auto& c : cases) {
        // dst is reset to kGuard before every call, so each call must write dst itself, even when
        // it fails.
        RECT dst = kGuard;
        EXPECT_EQ(IntersectRect(&dst, &c.a, &c.b), c.intersects) << c.what;
        EXPECT_TRUE(Same(dst, c.intersection)) << c.what << " intersection " << dst;
        // The intersection is symmetric.
        dst = kGuard;
        EXPECT_EQ(IntersectRect(&dst, &c.b, &c.a), c.intersects) << c.what << " (swapped)";
        EXPECT_TRUE(Same(dst, c.intersection)) << c.what << " intersection (swapped) " << dst;

        // Union runs in both orders as well, so skipping an empty operand must work whether that
        // operand comes first or second.
        dst = kGuard;
        EXPECT_EQ(UnionRect(&dst, &c.a, &c.b), c.unionOk) << c.what;
        EXPECT_TRUE(Same(dst, c.unionRect)) << c.what << " union " << dst;
        dst = kGuard;
        EXPECT_EQ(UnionRect(&dst, &c.b, &c.a), c.unionOk) << c.what << " (swapped)";
        EXPECT_TRUE(Same(dst, c.unionRect)) << c.what << " union (swapped) " << dst;
    }
}

TEST(Rect, DestinationMayBeAnOperand)
{
    // dst is the first operand: (0,0,10,10) with (5,5,15,15) must give (5,5,10,10), so the call
    // must read a before it overwrites it.
    RECT a = R(0, 0, 10, 10);
    const RECT b = R(5, 5, 15, 15);
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_TRUE(Same(a, R(5, 5, 10, 10))) << a;

    RECT c = R(0, 0, 10, 10);
    // Here dst is the second operand, and the union (0,0,15,15) is expected.
    EXPECT_TRUE(UnionRect(&c, &b, &c));
    EXPECT_TRUE(Same(c, R(0, 0, 15, 15))) << c;
}

TEST(Rect, EqualComparesTheFields)
{
    const RECT r = R(-1, 2, 30, 40);
    const RECT copy = r;
    EXPECT_TRUE(EqualRect(&copy, &r));

    // Each rectangle differs from r in one field only, in the order left, top, right, bottom, so
    // every field must take part in the comparison.
    const RECT fieldsDiffer[] = {R(0, 2, 30, 40), R(-1, 0, 30, 40), R(-1, 2, 0, 40), R(-1, 2, 30, 0)};
    for (const auto& other : fieldsDiffer)
        EXPECT_FALSE(EqualRect(&r, &other)) << other;
    // Two empty rectangles with different fields are not equal: the fields are compared.
    const RECT e1 = R(0, 0, 0, 0), e2 = R(5, 5, 5, 5);
    EXPECT_FALSE(EqualRect(&e1, &e2));
}

TEST(Rect, NullPointersFailWithoutTouching)
{
    // dst starts as kGuard, and the check at the end requires that no failing call wrote it.
    RECT dst = kGuard;
    const RECT a = R(0, 0, 10, 10);
    // EqualRect returns false when either pointer is null, and also when both are.
    EXPECT_FALSE(EqualRect(nullptr, &a));
    EXPECT_FALSE(EqualRect(&a, nullptr));
    EXPECT_FALSE(EqualRect(nullptr, nullptr));
    EXPECT_FALSE(IntersectRect(nullptr, &a, &a));
    EXPECT_FALSE(IntersectRect(&dst, nullptr, &a));
    EXPECT_FALSE(IntersectRect(&dst, &a, nullptr));
    EXPECT_FALSE(UnionRect(nullptr, &a, &a));
    EXPECT_FALSE(UnionRect(&dst, nullptr, &a));
    EXPECT_FALSE(UnionRect(&dst, &a, nullptr));
    EXPECT_TRUE(Same(dst, kGuard)) << dst;
    // As on Windows, no rectangle at all counts as empty.
    EXPECT_TRUE(IsRectEmpty(nullptr));
}
