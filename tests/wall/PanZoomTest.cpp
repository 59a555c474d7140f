// The pan and zoom arithmetic of the stream windows, against worked examples
// on a 1920 x 1080 source.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "wall/PanZoom.h"
#include "wallapi/VwCodes.h"

namespace {

// The source size used by every case below; the worked examples depend on it.
constexpr int W = 1920;
constexpr int H = 1080;
// An all-zero rectangle is how these functions mark the whole source, both on input and in
// results.
const RECT kWhole{0, 0, 0, 0};

// Renders an optional rectangle as text, so a failing EXPECT_EQ prints both rectangles; an empty
// optional prints as "nothing".
std::string Text(const std::optional<RECT>& r)
{
    if (!r)
        return "nothing";
    return "(" + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom) + ")";
}

std::string Text(const RECT& r) { return Text(std::optional<RECT>(r)); }

}  // namespace

// PanStartRect expands the all-zero mark to the full 0,0,1920,1080 rectangle and passes any other
// rectangle through unchanged.
TEST(PanStartRect, WholeSourceStandsAsItsFullRectangle)
{
    EXPECT_EQ(Text(PanStartRect(kWhole, W, H)), "(0,0,1920,1080)");
    EXPECT_EQ(Text(PanStartRect(RECT{10, 20, 300, 400}, W, H)), "(10,20,300,400)");
}

// The delta is scaled by the rectangle's width (or height) minus one over the window's minus one,
// and the rectangle moves against the mouse. Rotation then turns the offset: with no rotation
// (100,50) becomes (-100,-50); 90 gives (-50,+100); 180 gives (+100,+50); 270 gives (+50,-100), as
// the expected rectangles show.
TEST(PanSourceRect, MovesByTheScaledDeltaTurnedByRotation)
{
    struct Case {
        const char* what;
        RECT start;
        int outerWidth, outerHeight, deltaX, deltaY, rotation;
        std::optional<RECT> expected;
    };
    const RECT centre{480, 270, 1440, 810};  // 960 x 540 in the middle
    // A window one pixel wide or high makes the divisor (outer size minus one) zero, which is why
    // those cases expect no rectangle.
    const std::vector<Case> cases = {
        // dx = 959 * 100 / 959 = 100, dy = 539 * 50 / 539 = 50.
        {"no rotation: the picture follows the mouse", centre, 960, 540, 100, 50, ROTATION_NONE,
         RECT{380, 220, 1340, 760}},
        {"rotation 90", centre, 960, 540, 100, 50, ROTATION_90, RECT{430, 370, 1390, 910}},
        {"rotation 180: mouse right moves the rectangle right", centre, 960, 540, 100, 50, ROTATION_180,
         RECT{580, 320, 1540, 860}},
        {"rotation 270", centre, 960, 540, 100, 50, ROTATION_270, RECT{530, 170, 1490, 710}},
        // dx = 959 * 100 / 479 = 200: the rectangle's own width scales x even when
        // the rotation sends it along y.
        {"half-width window doubles x, rotation 90", centre, 480, 540, 100, 50, ROTATION_90,
         RECT{430, 470, 1390, 1010}},
        // 959 * -1 / 1918 = -0.5: toward zero, not down.
        {"small negative delta truncates toward zero", centre, 1919, 540, -1, 0, ROTATION_NONE, centre},
        // dx = 479 * 500 / 959 = 249 -> left -149, shifted back to 0 at full size.
        {"past the left edge stops at 0 and keeps its size", RECT{100, 100, 580, 370}, 960, 540, 500, 0, ROTATION_NONE,
         RECT{0, 100, 480, 370}},
        {"past the right and bottom edges", RECT{1440, 810, 1920, 1080}, 480, 270, -300, -300, ROTATION_NONE,
         RECT{1440, 810, 1920, 1080}},
        {"the whole source pans to the whole source", RECT{0, 0, W, H}, 960, 540, 40, -40, ROTATION_NONE, kWhole},
        {"window one pixel wide: no re-attach", centre, 1, 540, 100, 50, ROTATION_NONE, std::nullopt},
        {"window one pixel high: no re-attach", centre, 960, 1, 100, 50, ROTATION_NONE, std::nullopt},
        {"window without size: no re-attach", centre, 0, 0, 100, 50, ROTATION_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields are: the starting rectangle, the window's outer width and height, the mouse
        // deltas and the rotation.
        const PanRequest pan{c.start, c.outerWidth, c.outerHeight, c.deltaX, c.deltaY, c.rotation};
        EXPECT_EQ(Text(PanSourceRect(pan, W, H)), Text(c.expected));
    }
}

// A source with zero width or zero height gives no rectangle, even though the window itself has a
// size.
TEST(PanSourceRect, SourceOfNoSizeReattachesNothing)
{
    const PanRequest pan{RECT{0, 0, 0, 0}, 960, 540, 100, 50, ROTATION_NONE};
    EXPECT_FALSE(PanSourceRect(pan, 0, 0).has_value());
    EXPECT_FALSE(PanSourceRect(pan, 1920, 0).has_value());
}

TEST(PanSourceRect, ExtremeMouseDeltasStopAtTheEdgeAtFullSize)
{
    // A captured mouse can report deltas far beyond the window: the rectangle
    // still ends at an edge of the source with its size, never wrapped.
    for (int delta : {2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(delta);
        // With a 2 x 2 window the divisor is 1, so the scaled delta is about 959 times the extreme
        // value, far outside int. The checks only require the 960 x 540 size to be kept and the
        // rectangle to rest against a source edge.
        const PanRequest pan{RECT{480, 270, 1440, 810}, 2, 2, delta, delta, ROTATION_90};
        const std::optional<RECT> r = PanSourceRect(pan, W, H);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->right - r->left, 960) << Text(r);
        EXPECT_EQ(r->bottom - r->top, 540) << Text(r);
        EXPECT_TRUE(r->left == 0 || r->right == W) << Text(r);
        EXPECT_TRUE(r->top == 0 || r->bottom == H) << Text(r);
    }
}

// Each wheel event steps by a tenth of the rectangle on each side (192 x 108 for the whole
// source), and the sign of the wheel alone picks in or out. The shrink is shifted toward the mouse
// by step times the centre value from ZoomCentre. At the right edge fx is +1, so left grows by 2 x
// 192 = 384 and right stays at 1920.
TEST(ZoomSourceRect, StepsTowardTheMouse)
{
    struct Case {
        const char* what;
        RECT current;
        int outerWidth, outerHeight, mouseX, mouseY, rotation, wheel;
        std::optional<RECT> expected;
    };
    // Single-precision case: the rectangle is 30 x 300, so the steps are 3 and 30. With mouse x =
    // 2 in a 4-wide window, fx is 2*2/3 - 1 = 1/3, so left = 100 + 3 + 1 = 104 and right = 130 - 3
    // + 1 = 128. With mouse y = 1 in a 3-high window, fy is 0, giving 130 and 370.
    const std::vector<Case> cases = {
        // Step 192 x 108; the centre maps just above 0, which truncates the offset to 0.
        {"wheel up at the centre", kWhole, 960, 540, 480, 270, ROTATION_NONE, 120, RECT{192, 108, 1728, 972}},
        {"a big wheel turn is still one step", kWhole, 960, 540, 480, 270, ROTATION_NONE, 600,
         RECT{192, 108, 1728, 972}},
        {"wheel up at the right edge keeps the right edge", kWhole, 960, 540, 959, 270, ROTATION_NONE, 120,
         RECT{384, 108, 1920, 972}},
        {"wheel up at the top-left corner keeps that corner", RECT{400, 300, 1400, 800}, 960, 540, 0, 0, ROTATION_NONE,
         120, RECT{400, 300, 1200, 700}},
        {"wheel down on the whole source stays the whole source", kWhole, 960, 540, 480, 270, ROTATION_NONE, -120,
         kWhole},
        {"wheel down widens by a step on each side", RECT{400, 300, 1400, 800}, 960, 540, 480, 270, ROTATION_NONE, -120,
         RECT{300, 250, 1500, 850}},
        {"wheel down at the corner is shifted back in", RECT{0, 0, 1000, 500}, 960, 540, 480, 270, ROTATION_NONE, -120,
         RECT{0, 0, 1200, 600}},
        {"2 wide: x stays, y narrows by 5 a side", RECT{100, 100, 102, 150}, 960, 540, 480, 270, ROTATION_NONE, 120,
         RECT{100, 105, 102, 145}},
        {"5 wide: the step of 0 becomes 1", RECT{100, 100, 105, 150}, 960, 540, 480, 270, ROTATION_NONE, 120,
         RECT{101, 105, 104, 145}},
        // The centre at the right edge turns with the input.
        {"rotation 90 at the right edge", kWhole, 960, 540, 959, 270, ROTATION_90, 120, RECT{192, 0, 1728, 864}},
        {"rotation 180 at the right edge", kWhole, 960, 540, 959, 270, ROTATION_180, 120, RECT{0, 108, 1536, 972}},
        {"rotation 270 at the right edge", kWhole, 960, 540, 959, 270, ROTATION_270, 120, RECT{192, 216, 1728, 1080}},
        // fx = 1/3 in single precision is 0.33333334, so 3 x fx truncates to 1
        // (in double precision it would be 0.99999... and give 0).
        {"the centre is kept in single precision", RECT{100, 100, 130, 400}, 4, 3, 2, 1, ROTATION_NONE, 120,
         RECT{104, 130, 128, 370}},
        {"no wheel turn", kWhole, 960, 540, 480, 270, ROTATION_NONE, 0, std::nullopt},
        {"window one pixel wide", kWhole, 1, 540, 0, 270, ROTATION_NONE, 120, std::nullopt},
        {"window one pixel high", kWhole, 960, 1, 480, 0, ROTATION_NONE, -120, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crop rectangle here is all zero with its setting off, so only the current rectangle
        // limits the zoom.
        const ZoomRequest zoom{c.current, RECT{0, 0, 0, 0}, false,      c.outerWidth, c.outerHeight,
                               c.mouseX,  c.mouseY,         c.rotation, c.wheel};
        EXPECT_EQ(Text(ZoomSourceRect(zoom, W, H)), Text(c.expected));
    }
}

// When the crop applies, it replaces the whole source as the starting rectangle. The 800 x 400
// crop steps by 80 x 40 to (180,140,820,460). A crop reaching past the source is cut to
// 960,540,1920,1080, whose 96 x 54 step gives the fourth result.
TEST(ZoomSourceRect, InputCropLimitsWhereZoomingStarts)
{
    struct Case {
        const char* what;
        RECT current;
        RECT inputCrop;
        bool cropOn;
        int wheel;
        std::optional<RECT> expected;
    };
    const std::vector<Case> cases = {
        {"whole source limited to the crop", kWhole, RECT{100, 100, 900, 500}, true, 120, RECT{180, 140, 820, 460}},
        {"crop rectangle without its setting is ignored", kWhole, RECT{100, 100, 900, 500}, false, 120,
         RECT{192, 108, 1728, 972}},
        {"crop outside the source limits nothing", kWhole, RECT{2000, 0, 2100, 100}, true, 120,
         RECT{192, 108, 1728, 972}},
        {"the crop reaching past the source is cut to it", kWhole, RECT{960, 540, 4000, 4000}, true, 120,
         RECT{1056, 594, 1824, 1026}},
        // The crop only limits the start: zooming out leaves it.
        {"zooming out leaves the crop", RECT{100, 100, 900, 500}, RECT{100, 100, 900, 500}, true, -120,
         RECT{20, 60, 980, 540}},
        // A window rectangle that misses the crop meets it nowhere: nothing to
        // narrow, so zooming in shows the whole source.
        {"window rectangle outside the crop", RECT{0, 0, 100, 100}, RECT{500, 500, 900, 900}, true, 120, kWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mouse is fixed at the window's centre with no rotation, so the step is split almost
        // evenly on both sides.
        const ZoomRequest zoom{c.current, c.inputCrop, c.cropOn, 960, 540, 480, 270, ROTATION_NONE, c.wheel};
        EXPECT_EQ(Text(ZoomSourceRect(zoom, W, H)), Text(c.expected));
    }
}

// As with panning, a source without width or height yields no rectangle, whatever the wheel does.
TEST(ZoomSourceRect, SourceOfNoSizeReattachesNothing)
{
    const ZoomRequest zoom{kWhole, kWhole, false, 960, 540, 480, 270, ROTATION_NONE, 120};
    EXPECT_FALSE(ZoomSourceRect(zoom, 0, 0).has_value());
    EXPECT_FALSE(ZoomSourceRect(zoom, 0, 1080).has_value());
}

TEST(ZoomSourceRect, MouseFarOutsideTheWindowStaysInsideTheSource)
{
    // A captured mouse can report positions far off the window; the offset is
    // then huge, never undefined, and the result lands inside the source.
    for (int mouse : {2147483647, -2147483647 - 1}) {
        // With a 2 x 2 window the centre value is about twice the mouse position, a huge offset.
        // The 1000 x 500 rectangle still shrinks by one step of 100 x 50 a side to 800 x 400 and
        // must land inside the source.
        const ZoomRequest zoom{RECT{400, 300, 1400, 800}, kWhole, false, 2, 2, mouse, mouse, ROTATION_NONE, 120};
        const std::optional<RECT> r = ZoomSourceRect(zoom, W, H);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->right - r->left, 800) << Text(r);
        EXPECT_EQ(r->bottom - r->top, 400) << Text(r);
        EXPECT_TRUE(r->left >= 0 && r->top >= 0 && r->right <= W && r->bottom <= H) << Text(r);
    }
}

// A rectangle over an edge is shifted back by the overshoot (1930 - 1920 = 10 moves it to
// 1790..1920). One at least as wide or as tall as the source becomes the all-zero whole-source
// mark, and so does the exact source rectangle.
TEST(FitToSource, ShiftsBackOrFallsBackToTheWholeSource)
{
    struct Case {
        const char* what;
        RECT r;
        RECT expected;
    };
    const std::vector<Case> cases = {
        {"inside stays", RECT{10, 20, 300, 400}, RECT{10, 20, 300, 400}},
        {"left and top below 0 move in together", RECT{-10, -20, 300, 400}, RECT{0, 0, 310, 420}},
        {"right and bottom past the source move in", RECT{1800, 1000, 1930, 1090}, RECT{1790, 990, 1920, 1080}},
        {"wider than the source", RECT{-10, 0, 1930, 100}, kWhole},
        {"taller than the source", RECT{0, -5, 100, 1090}, kWhole},
        {"exactly the source", RECT{0, 0, W, H}, kWhole},
        {"the whole source stays whole", kWhole, kWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(FitToSource(c.r, W, H)), Text(c.expected));
    }
}

TEST(ZoomCentre, MapsTheEdgesToMinusAndPlusOneAndTurnsWithTheInput)
{
    struct Case {
        int rotation;
        float x, y;
    };
    // Mouse at the top-right corner of a 960 x 540 window: fx = +1, fy = -1.
    const std::vector<Case> cases = {
        {ROTATION_NONE, 1.0f, -1.0f},
        {ROTATION_90, -1.0f, -1.0f},
        {ROTATION_180, -1.0f, 1.0f},
        {ROTATION_270, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The arguments are mouse x and y, the window width and height, and the rotation. The
        // centre maps x as 2x/(w-1) - 1, so 959 of 960 gives +1 and y 0 gives -1, before rotation
        // turns the pair.
        const std::pair<float, float> centre = ZoomCentre(959, 0, 960, 540, c.rotation);
        EXPECT_EQ(centre.first, c.x);
        EXPECT_EQ(centre.second, c.y);
    }
}
