// One step of the move test: where a window goes and how its steps turn at the
// edges of the wall desktop.
#include <gtest/gtest.h>

#include "app/MoveTestMode.h"

namespace {

struct Case {
    const char* what;
    int x, y, w, h, dx, dy;
    BounceStep expected;
};

// A desktop of 2000 x 1000.
const Case kCases[] = {
    {"free", 100, 100, 200, 100, 5, 5, {105, 105, 5, 5}},
    {"free, going back", 100, 100, 200, 100, -3, -2, {97, 98, -3, -2}},
    {"right edge only", 1900, 300, 100, 100, 5, 5, {1900, 305, -5, 5}},
    {"left edge only", 2, 300, 100, 100, -3, 5, {2, 305, 3, 5}},
    {"bottom edge only", 300, 898, 100, 100, 5, 5, {305, 898, 5, -5}},
    {"top edge only", 300, 1, 100, 100, 5, -2, {305, 1, 5, 2}},
    {"bottom right corner", 1898, 898, 100, 100, 5, 5, {1898, 898, -5, -5}},
    {"top left corner", 1, 1, 100, 100, -3, -3, {1, 1, 3, 3}},
    // Touching an edge crosses nothing.
    {"ends exactly on the right edge", 1895, 300, 100, 100, 5, 5, {1900, 305, 5, 5}},
    {"ends exactly on the left edge", 3, 300, 100, 100, -3, 5, {0, 305, -3, 5}},
    {"ends exactly in the corner", 1895, 895, 100, 100, 5, 5, {1900, 900, 5, 5}},
    // Wider than the desktop: both side edges cross, it stays and its step flips.
    {"wider than the desktop", -10, 300, 2100, 100, 5, 5, {-10, 300, -5, 5}},
    {"wider than the desktop, next step", -10, 300, 2100, 100, -5, 5, {-10, 300, 5, 5}},
    {"larger both ways", -10, -10, 2100, 1100, 5, 5, {-10, -10, -5, -5}},
};

TEST(MoveTestModeTest, StepsAndEdges)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const BounceStep step = NextBounceStep(c.x, c.y, c.w, c.h, c.dx, c.dy, 2000, 1000);
        EXPECT_EQ(step.x, c.expected.x);
        EXPECT_EQ(step.y, c.expected.y);
        EXPECT_EQ(step.dx, c.expected.dx);
        EXPECT_EQ(step.dy, c.expected.dy);
    }
}

}  // namespace
