// Rendering into attached windows: the input's pattern cut to the source
// rectangle, turned and scaled into the window, with its label and a moving
// mark; what stops it; windows that go away; a wall without a display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "TestWindow.h"
#include "WallSimTestHelpers.h"
#include "wallsim/ColourAdjust.h"
#include "wallsim/WindowLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

// Any pixel still this colour was never painted, which is how the tiny-window test finds gaps.
constexpr PatternColour kBackground = {90, 100, 110};  // a colour the wall never paints
// Upper bound for each Eventually poll.
constexpr int kPaintWaitMs = 4000;                     // generous for the sanitizer builds

// What a window should show: a source rectangle of an input, turned.
struct Picture {
    // id selects the pattern and the label text; board and input are also part of the label;
    // sourceWidth and sourceHeight are the pattern's full size as passed to TestPatternPixel.
    std::int32_t id, board, input, sourceWidth, sourceHeight;
    // The source rectangle, in source pixels, that maps onto the whole window.
    layout::Box source;
    // Passed as-is to WindowToSource; the rotate cases use 1, 2 and 3 for 90, 180 and 270.
    int quarterTurns;
    ColourSettings colour = ColourSettings();
};

// Input 101 of the default wall: board 0, input 0, 1920 x 1080 at 60 Hz.
Picture Input101(layout::Box source = {0, 0, 1920, 1080}, int quarterTurns = 0)
{
    // The colour is left at its default, the same value as the neutral settings in the colour
    // test.
    return Picture{101, 0, 0, 1920, 1080, source, quarterTurns};
}

bool OutsideOverlays(const Picture& p, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y)
{
    // The label box grows with the length of the label text, so the length is measured from the
    // same text the wall draws.
    const auto chars = static_cast<std::int32_t>(layout::LabelText(p.id, p.board, p.input).size());
    // True only outside both the label and the mark band; those areas hold no pattern, so
    // comparisons skip them.
    return !layout::LabelBox(w, h, chars).Contains(x, y) && !layout::MarkBand(w, h).Contains(x, y);
}

// Compares a grid of window pixels outside the label and the band with the
// pattern at the source points they map to; empty when all match.
std::string PictureMismatch(const TestWindow::Shot& shot, const Picture& p, std::int32_t step = 3)
{
    // An empty capture is reported as a mismatch, so a failed capture can never pass.
    if (shot.pixels.empty())
        return "no capture";
    int wrong = 0;
    std::ostringstream first;
    // Samples every step-th pixel in both directions; with step 3, a 320 x 240 window gives 107 x
    // 80 points.
    for (std::int32_t y = 0; y < shot.height; y += step) {
        for (std::int32_t x = 0; x < shot.width; x += step) {
            if (!OutsideOverlays(p, shot.width, shot.height, x, y))
                continue;
            // Maps the window pixel back through the turn and the source rectangle to the source
            // point it should show.
            const layout::SourcePoint s =
                layout::WindowToSource(p.quarterTurns, p.source, shot.width, shot.height, x, y);
            const PatternColour want =
                AdjustColour(TestPatternPixel(p.id, p.sourceWidth, p.sourceHeight, s.x, s.y), p.colour);
            const PatternColour got = shot.At(x, y);
            // wrong++ == 0 holds only on the first mismatch, so only that one is described while
            // every mismatch is counted.
            if (got != want && wrong++ == 0)
                first << "window (" << x << "," << y << ") source (" << s.x << "," << s.y << "): got " << int(got.r)
                      << "," << int(got.g) << "," << int(got.b) << " want " << int(want.r) << "," << int(want.g) << ","
                      << int(want.b);
        }
    }
    // For example "12 wrong, first window (...)"; an empty string means a match, which stops
    // Eventually.
    return wrong ? std::to_string(wrong) + " wrong, first " + first.str() : std::string();
}

// A point fixed by hand: window fraction -> fraction of the source rectangle,
// away from bar and cell edges, so that it pins the direction of each turn.
struct Anchor {
    // wx and wy are fractions of the window; sx and sy are fractions of the source rectangle.
    double wx, wy, sx, sy;
};

std::string AnchorMismatch(const TestWindow::Shot& shot, const Picture& p, const Anchor& a)
{
    if (shot.pixels.empty())
        return "no capture";
    const auto x = static_cast<std::int32_t>(a.wx * shot.width), y = static_cast<std::int32_t>(a.wy * shot.height);
    // For the region {960, 540, 1920, 1080} and sx 0.30, this gives 960 + 0.30 * 960 = 1248;
    // fractions truncate toward zero.
    const auto sx = static_cast<std::int32_t>(p.source.left + a.sx * (p.source.right - p.source.left));
    const auto sy = static_cast<std::int32_t>(p.source.top + a.sy * (p.source.bottom - p.source.top));
    // No colour adjustment is applied here, so anchors only fit pictures with neutral colour, as
    // in the turn test.
    const PatternColour want = TestPatternPixel(p.id, p.sourceWidth, p.sourceHeight, sx, sy);
    const PatternColour got = shot.At(x, y);
    if (got == want)
        return std::string();
    std::ostringstream out;
    out << "anchor window (" << x << "," << y << ") source (" << sx << "," << sy << "): got " << int(got.r) << ","
        << int(got.g) << "," << int(got.b) << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    return out.str();
}

// The left edge of the mark block on the band's middle row; -1 when there is none.
std::int32_t MarkPosition(const TestWindow::Shot& shot)
{
    if (shot.pixels.empty())
        return -1;
    const layout::Box band = layout::MarkBand(shot.width, shot.height);
    // The band's middle row, where the block shows in the turn-free layout.
    const std::int32_t y = (band.top + band.bottom) / 2;
    for (std::int32_t x = 0; x < shot.width; ++x) {
        // The first mark-coloured pixel from the left is the block's left edge.
        if (shot.At(x, y) == layout::kMarkColour)
            return x;
    }
    return -1;
}

bool AllOf(const TestWindow::Shot& shot, PatternColour colour)
{
    // Returns false for an empty capture, so a failed capture never counts as one solid colour.
    if (shot.pixels.empty())
        return false;
    for (const PatternColour& c : shot.pixels) {
        if (c != colour)
            return false;
    }
    return true;
}

// Polls check every 20 ms until it returns empty or the time is up; its last answer.
std::string Eventually(const std::function<std::string()>& check, int milliseconds = kPaintWaitMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Checked once before any sleep, so a condition that already holds returns at once; after the
    // deadline the last answer is returned so the failure says what was still wrong.
    std::string last = check();
    while (!last.empty() && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        last = check();
    }
    return last;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Sets or removes an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // m_had tells an unset variable apart from one set to the empty string, so the destructor
        // can restore either state.
        m_had = old != nullptr;
        m_old = old ? old : "";
        // A null value removes the variable for the scope instead of setting it.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Puts back the value seen at construction, or removes the variable if it did not exist
        // then.
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipped without an X display; the no-display case is covered by the test at the end,
        // which needs no display.
        if (!TestWindow::DisplayAvailable())
            GTEST_SKIP() << "needs an X display ($DISPLAY)";
        // Held in a unique_ptr so the wall is built only after the display check, and so a test
        // can drop it with reset().
        wall = std::make_unique<SimulatedWall>();
        ASSERT_TRUE(wall->Loaded()) << wall->Error();
    }

    const VwApiTable& Api() const { return wall->Api(); }

    // Sends 101's record with these settings (and crop).
    void SetSettings(std::uint32_t settings, RECT crop = {0, 0, 0, 0}, std::int32_t decimation = 0)
    {
        // The current record is read first, so only settings, crop and decimation change.
        StreamRecord r = StreamOf(Api(), 101);
        r.settings = settings;
        r.crop = crop;
        r.decimation = decimation;
        ASSERT_EQ(Api().SetStream(101, &r), 1);
    }

    // Attaches the window to 101, by region unless the region is empty.
    void Attach(const TestWindow& w, RECT region = {0, 0, 0, 0})
    {
        // A region whose right edge is not past its left counts as empty and falls back to a
        // whole-source AttachStream.
        if (region.right > region.left)
            ASSERT_EQ(Api().AttachStreamRegion(101, &region, w.Id()), 1);
        else
            ASSERT_EQ(Api().AttachStream(101, w.Id()), 1);
    }

    std::unique_ptr<SimulatedWall> wall;
};

TEST_F(RenderTest, WindowShowsTheSourceRectangleTurnedAndScaled)
{
    TestWindow window(320, 240, kBackground);  // not square, so that a turn shows in the aspect
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);

    struct Case {
        const char* name;
        std::uint32_t settings;
        RECT crop;
        RECT region;  // empty: AttachStream
        Picture picture;
        Anchor anchors[2];
    };
    // The cases below fix the rules: when both a region and SETTING_CROP are given, the region
    // decides; a region reaching past the source is clipped to 1920 x 1080.
    const std::uint32_t crop = SETTING_CROP;
    // As a region, noRect means AttachStream; as a crop, it goes with settings that lack
    // SETTING_CROP.
    const RECT noRect = {0, 0, 0, 0};
    // Each case re-attaches the same window: a new region or setting replaces the last.
    const Case cases[] = {
        {"whole source", 0, noRect, noRect, Input101(), {{0.30, 0.5, 0.30, 0.5}, {0.797, 0.05, 0.797, 0.05}}},
        {"region",
         0,
         noRect,
         {960, 540, 1920, 1080},
         Input101({960, 540, 1920, 1080}),
         {{0.30, 0.5, 0.30, 0.5}, {0.797, 0.2, 0.797, 0.2}}},
        {"crop without region",
         crop,
         {480, 0, 1440, 540},
         noRect,
         Input101({480, 0, 1440, 540}),
         {{0.30, 0.5, 0.30, 0.5}, {0.797, 0.05, 0.797, 0.05}}},
        {"region before crop",
         crop,
         {480, 0, 1440, 540},
         {0, 540, 960, 1080},
         Input101({0, 540, 960, 1080}),
         {{0.30, 0.5, 0.30, 0.5}, {0.797, 0.8, 0.797, 0.8}}},
        {"region partly outside the source",
         0,
         noRect,
         {1440, 900, 2400, 1500},
         Input101({1440, 900, 1920, 1080}),
         {{0.30, 0.5, 0.30, 0.5}, {0.797, 0.8, 0.797, 0.8}}},
        // Clockwise: the source's top (the id stripe) runs down the window's right edge.
        {"rotate 90",
         SETTING_ROTATE_90,
         noRect,
         noRect,
         Input101({0, 0, 1920, 1080}, 1),
         {{0.95, 0.797, 0.797, 0.05}, {0.2, 0.3, 0.3, 0.8}}},
        {"rotate 180",
         SETTING_ROTATE_180,
         noRect,
         noRect,
         Input101({0, 0, 1920, 1080}, 2),
         {{0.203, 0.95, 0.797, 0.05}, {0.7, 0.2, 0.3, 0.8}}},
        {"rotate 270",
         SETTING_ROTATE_270,
         noRect,
         noRect,
         Input101({0, 0, 1920, 1080}, 3),
         {{0.05, 0.203, 0.797, 0.05}, {0.8, 0.7, 0.3, 0.8}}},
        {"rotate 90 with region",
         SETTING_ROTATE_90,
         noRect,
         {960, 0, 1920, 540},
         Input101({960, 0, 1920, 540}, 1),
         {{0.95, 0.797, 0.797, 0.05}, {0.2, 0.3, 0.3, 0.8}}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure inside this iteration.
        SCOPED_TRACE(c.name);
        // Settings are sent before the re-attach, so the new attachment is drawn with them from
        // the start.
        SetSettings(c.settings, c.crop);
        Attach(window, c.region);
        // Grid and anchors are checked together on one capture, repeated until both match or
        // kPaintWaitMs runs out.
        EXPECT_EQ(Eventually([&] {
                      const TestWindow::Shot shot = window.Capture();
                      std::string wrong = PictureMismatch(shot, c.picture);
                      for (const Anchor& a : c.anchors)
                          wrong += AnchorMismatch(shot, c.picture, a);
                      return wrong;
                  }),
                  "");
    }
}

TEST_F(RenderTest, ColourSettingsChangeThePictureNotTheLabel)
{
    TestWindow window(320, 240, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window);

    struct Case {
        const char* name;
        std::uint32_t colorValid;
        ColourSettings sent;
        ColourSettings shown;
    };
    const ColourSettings neutral;
    const ColourSettings bright{80, 50, 50, 0}, flat{50, 20, 50, 0}, grey{50, 50, 0, 0}, turned{50, 50, 50, 120};
    const ColourSettings all{65, 70, 30, -45};
    // In the case with only COLOR_VALID_HUE set, brightness, contrast and saturation show as 50
    // while hue -45 applies.
    const Case cases[] = {
        {"brightness", COLOR_VALID_ALL, bright, bright},
        {"contrast", COLOR_VALID_ALL, flat, flat},
        {"saturation", COLOR_VALID_ALL, grey, grey},
        {"hue", COLOR_VALID_ALL, turned, turned},
        {"all four", COLOR_VALID_ALL, all, all},
        {"values without their valid bits", COLOR_VALID_HUE, all, ColourSettings{50, 50, 50, -45}},
        {"back to neutral", COLOR_VALID_ALL, neutral, neutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current record is read back so that only the colour fields and colorValid change.
        StreamRecord r = StreamOf(Api(), 101);
        r.colorValid = c.colorValid;
        r.brightness = c.sent.brightness;
        r.contrast = c.sent.contrast;
        r.saturation = c.sent.saturation;
        r.hue = c.sent.hue;
        ASSERT_EQ(Api().SetStream(101, &r), 1);
        Picture picture = Input101();
        picture.colour = c.shown;
        EXPECT_EQ(Eventually([&] {
                      const TestWindow::Shot shot = window.Capture();
                      std::string wrong = PictureMismatch(shot, picture);
                      // The label is the wall's own and keeps its colours.
                      if (!shot.pixels.empty() && shot.At(0, 0) != layout::kLabelBackground)
                          wrong += " label changed";
                      return wrong;
                  }),
                  "");
    }
    // The settings reach the colours the pattern is made of.
    EXPECT_EQ(AdjustColour(PatternColour{255, 255, 255}, grey), (PatternColour{255, 255, 255}));
    EXPECT_EQ(AdjustColour(PatternColour{255, 0, 0}, grey), (PatternColour{76, 76, 76}));
    EXPECT_EQ(AdjustColour(PatternColour{255, 0, 0}, turned), (PatternColour{0, 255, 0}));
    EXPECT_EQ(AdjustColour(PatternColour{0, 0, 0}, bright), (PatternColour{77, 77, 77}));
    EXPECT_EQ(AdjustColour(PatternColour{255, 255, 255}, flat), (PatternColour{179, 179, 179}));
}

TEST_F(RenderTest, LabelShowsTheInputAndTheMarkMovesWhileLive)
{
    TestWindow window(320, 240, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window);
    // The picture must be fully drawn before the label and mark are inspected.
    ASSERT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), Input101()); }), "");

    // "101 0/0" in cells of s pixels after a margin of one cell: the first
    // glyph ('1') has only its middle cell set in its top row.
    const TestWindow::Shot shot = window.Capture();
    // Cell size for a 7-character label ("101 0/0") in a 320 x 240 window; at least 2 so that a
    // cell has a distinct centre pixel.
    const std::int32_t s = layout::LabelScale(320, 240, 7);
    ASSERT_GE(s, 2);
    // One cell of margin, then two cells into the first glyph, half a cell in, on the top row: the
    // lit middle cell of '1'.
    EXPECT_EQ(shot.At(s + 2 * s + s / 2, s + s / 2), layout::kLabelText);
    // The first cell of the first glyph's top row is unlit.
    EXPECT_EQ(shot.At(s + s / 2, s + s / 2), layout::kLabelBackground);
    EXPECT_EQ(shot.At(s / 2, s / 2), layout::kLabelBackground);  // the margin
    const layout::Box box = layout::LabelBox(320, 240, 7);
    int lit = 0;
    for (std::int32_t y = box.top; y < box.bottom; ++y) {
        for (std::int32_t x = box.left; x < box.right; ++x)
            lit += shot.At(x, y) == layout::kLabelText ? 1 : 0;
    }
    EXPECT_GT(lit, 7 * 8 * s * s);  // at least eight lit cells per glyph, about

    // The block: a sixteenth of the width, orange, on a black band; it moves.
    const std::int32_t first = MarkPosition(shot);
    ASSERT_GE(first, 0);
    const layout::Box band = layout::MarkBand(320, 240);
    int orange = 0, black = 0;
    for (std::int32_t x = 0; x < 320; ++x) {
        // Top row of the band counts mark pixels; its bottom row counts black ones.
        orange += shot.At(x, band.top) == layout::kMarkColour ? 1 : 0;
        black += shot.At(x, band.bottom - 1) == layout::kBandColour ? 1 : 0;
    }
    // 320 / 16 = 20 orange pixels, and the same 20 missing from the black bottom row, so the block
    // spans the band's full height.
    EXPECT_EQ(orange, 320 / 16);
    EXPECT_EQ(black, 320 - 320 / 16);
    // Allows up to 1000 ms for the block to leave its first position.
    EXPECT_EQ(Eventually([&] { return MarkPosition(window.Capture()) != first ? "" : "the mark stands still"; }, 1000),
              "");
}

TEST_F(RenderTest, InputWithoutSignalShowsNoSignalUntilItHasOne)
{
    // 206 (board 1, input 1, 1280 x 720) is active but not present.
    const Picture live = {206, 1, 1, 1280, 720, {0, 0, 1280, 720}, 0};
    TestWindow window(320, 240, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(1, 1, 0), 1);
    ASSERT_EQ(Api().AttachStream(206, window.Id()), 1);
    const layout::Box text = layout::NoSignalBox(320, 240);
    EXPECT_EQ(Eventually([&] {
                  const TestWindow::Shot shot = window.Capture();
                  // Two points near the right edge, at rows 80 and 200, must carry the no-signal
                  // background.
                  if (shot.pixels.empty() || shot.At(316, 80) != layout::kNoSignalColour ||
                      shot.At(316, 200) != layout::kNoSignalColour)
                      return "no no-signal background";
                  int textPixels = 0;
                  for (std::int32_t y = text.top; y < text.bottom; ++y) {
                      for (std::int32_t x = text.left; x < text.right; ++x)
                          textPixels += shot.At(x, y) == layout::kNoSignalTextColour ? 1 : 0;
                  }
                  // More than a fifth of the text box in text colour counts as the message being
                  // drawn.
                  return textPixels > (text.right - text.left) * (text.bottom - text.top) / 5 ? "" : "no text";
              }),
              "");

    // Once present, the input's live pattern at 1280 x 720 replaces the no-signal picture.
    ASSERT_EQ(wall->Control().set_status(206, STATUS_PRESENT | STATUS_ACTIVE), 1);
    EXPECT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), live); }), "");
}

TEST_F(RenderTest, SourceChangedBehindTheProgramShowsInTheWindow)
{
    // The region stays; the source it is cut from shrinks to 1280 x 720.
    TestWindow window(320, 240, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window, RECT{0, 0, 960, 540});
    ASSERT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), Input101({0, 0, 960, 540})); }), "");

    // Only the source size changes behind the program's back; the region stays 0..960 x 0..540 but
    // is now cut from the smaller pattern.
    ASSERT_EQ(wall->Control().set_signal(101, 1280, 720, -1, -1), 1);
    const Picture smaller = {101, 0, 0, 1280, 720, {0, 0, 960, 540}, 0};
    EXPECT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), smaller); }), "");
}

TEST_F(RenderTest, MarkMovesAtTheRenderedRate)
{
    TestWindow window(160, 120, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window);
    ASSERT_EQ(Eventually([&] { return MarkPosition(window.Capture()) >= 0 ? "" : "no mark"; }), "");

    // Moves of the block seen in a second, sampling every 5 ms.
    const auto movesInASecond = [&] {
        int moves = 0;
        std::int32_t last = MarkPosition(window.Capture());
        const auto end = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < end) {
            Pause(5);
            const std::int32_t now = MarkPosition(window.Capture());
            moves += now != last ? 1 : 0;
            last = now;
        }
        return moves;
    };
    // 60 frames a second: seen at least as often as the sampling allows, roughly.
    EXPECT_GE(movesInASecond(), 15);
    // Decimated to 4 frames a second.
    SetSettings(SETTING_DECIMATION, RECT{0, 0, 0, 0}, 4);
    // Gives the decimated rate time to take effect before counting.
    Pause(300);
    const int decimated = movesInASecond();
    EXPECT_GE(decimated, 2);
    // At 4 frames a second about 4 moves are seen; 2 to 6 allows for where the sampling falls.
    EXPECT_LE(decimated, 6);
}

TEST_F(RenderTest, ResizedWindowIsScaledToItsNewSize)
{
    TestWindow window(320, 240, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window, RECT{480, 270, 1440, 810});
    const Picture picture = Input101({480, 270, 1440, 810});
    ASSERT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), picture); }), "");
    window.Resize(200, 300);
    ASSERT_EQ(window.Width(), 200);
    // The same region is expected, now scaled to 200 x 300.
    EXPECT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), picture); }), "");
}

TEST_F(RenderTest, TinyWindowsArePaintedWholeWithoutOverrunning)
{
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    ASSERT_EQ(Api().OpenStream(1, 1, 0), 1);  // 206: no signal
    const struct {
        std::int32_t width, height;
    } sizes[] = {{1, 1}, {3, 2}, {2, 40}, {40, 3}, {17, 9}};
    for (const auto& size : sizes) {
        for (const std::int32_t id : {101, 206}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " id " + std::to_string(id));
            TestWindow window(size.width, size.height, kBackground);
            ASSERT_TRUE(window.Ok());
            ASSERT_EQ(Api().AttachStream(id, window.Id()), 1);
            EXPECT_EQ(Eventually([&] {
                          const TestWindow::Shot shot = window.Capture();
                          for (const PatternColour& c : shot.pixels) {
                              // Any background pixel left means part of the window was never
                              // painted.
                              if (c == kBackground)
                                  return "not painted everywhere";
                          }
                          return shot.pixels.empty() ? "no capture" : "";
                      }),
                      "");
            // Detached before the window is destroyed at the end of the iteration.
            ASSERT_EQ(Api().DetachStream(id, window.Id()), 1);
        }
    }
}

TEST_F(RenderTest, DestroyedWindowIsDroppedQuietly)
{
    TestWindow gone(200, 150, kBackground);
    TestWindow stays(200, 150, kBackground);
    ASSERT_TRUE(gone.Ok() && stays.Ok());
    // Kept before Destroy, for the DetachStream that follows it.
    const unsigned long goneId = gone.Id();
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(gone);
    ASSERT_EQ(Eventually([&] { return PictureMismatch(gone.Capture(), Input101()); }), "");

    // Destroyed while attached, and a window id that never existed: the wall goes on.
    gone.Destroy();
    // Attaching to an id with no window behind it still answers 1.
    ASSERT_EQ(Api().AttachStream(101, 0x3ffff0ul), 1);
    // Gives the wall time to try painting both missing windows.
    Pause(200);
    Attach(stays);
    EXPECT_EQ(Eventually([&] { return PictureMismatch(stays.Capture(), Input101()); }), "");
    // Frames keep being counted while the wall drops the missing windows.
    EXPECT_GT(Api().GetNumFrameRendered(101), 0u);
    // The program still holds the attachment until it detaches.
    EXPECT_EQ(Api().DetachStream(101, goneId), 1);
    EXPECT_EQ(Api().DetachStream(101, 0x3ffff0ul), 1);
    EXPECT_EQ(Api().CloseStream(101), 1);
}

TEST_F(RenderTest, EachWayOfLettingGoStopsPainting)
{
    // The fixture's wall is dropped so that only each case's own wall is loaded.
    wall.reset();  // each case loads its own
    struct Case {
        const char* name;
        std::function<void(SimulatedWall&, unsigned long first)> letGo;
        // False only for DetachStream, which lets go of the first window alone.
        bool secondStops;  // the other attached window stops too
    };
    const Case cases[] = {
        {"DetachStream", [](SimulatedWall& w, unsigned long first) { EXPECT_EQ(w.Api().DetachStream(101, first), 1); },
         false},
        {"CloseStream", [](SimulatedWall& w, unsigned long) { EXPECT_EQ(w.Api().CloseStream(101), 1); }, true},
        {"reset", [](SimulatedWall& w, unsigned long) { EXPECT_EQ(w.Control().reset(), 1); }, true},
        {"FreeVWAPI", [](SimulatedWall& w, unsigned long) { EXPECT_EQ(w.Api().FreeVWAPI(nullptr), 1); }, true},
        {"unload", [](SimulatedWall& w, unsigned long) { w.Unload(); }, true},
    };
    constexpr PatternColour kRepainted = {20, 140, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedWall w;
        ASSERT_TRUE(w.Loaded()) << w.Error();
        TestWindow first(160, 120, kBackground), second(160, 120, kBackground);
        ASSERT_TRUE(first.Ok() && second.Ok());
        ASSERT_EQ(w.Api().OpenStream(0, 0, 0), 1);
        ASSERT_EQ(w.Api().AttachStream(101, first.Id()), 1);
        ASSERT_EQ(w.Api().AttachStream(101, second.Id()), 1);
        // Both windows must show the picture first, so that a window showing only the program's
        // fill afterwards proves painting stopped.
        ASSERT_EQ(Eventually([&] {
                      return PictureMismatch(first.Capture(), Input101()) +
                             PictureMismatch(second.Capture(), Input101());
                  }),
                  "");

        const auto start = Clock::now();
        c.letGo(w, first.Id());
        // Letting go must return within 2 s, whichever way it is done.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));

        // Painted over by the program: nothing of the wall's comes back.
        first.Fill(kRepainted);
        second.Fill(kRepainted);
        Pause(600);  // beyond a frame and a whole-picture refresh
        EXPECT_TRUE(AllOf(first.Capture(), kRepainted));
        // After DetachStream the second window is still painted; after the other four ways both
        // windows keep the program's fill.
        if (c.secondStops)
            EXPECT_TRUE(AllOf(second.Capture(), kRepainted));
        else
            EXPECT_EQ(Eventually([&] { return PictureMismatch(second.Capture(), Input101()); }), "");
    }
}

TEST_F(RenderTest, RenderingSwitchedOffLeavesTheWindowToTheProgramUntilSwitchedOn)
{
    constexpr PatternColour kProgram = {200, 30, 30};
    TestWindow window(160, 120, kBackground);
    ASSERT_TRUE(window.Ok());
    ASSERT_EQ(Api().OpenStream(0, 0, 0), 1);
    Attach(window);
    ASSERT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), Input101()); }), "");

    // "rendering off" stops painting while the attachment is kept.
    ASSERT_EQ(wall->Control().command("rendering off"), 1);
    window.Fill(kProgram);
    Pause(600);
    EXPECT_TRUE(AllOf(window.Capture(), kProgram));
    // A null buffer makes get_attachments return only the count.
    EXPECT_EQ(wall->Control().get_attachments(101, nullptr, 0), 1);  // still attached

    ASSERT_EQ(wall->Control().command("rendering on"), 1);
    EXPECT_EQ(Eventually([&] { return PictureMismatch(window.Capture(), Input101()); }), "");
    // An argument other than "on" or "off" is refused with 0.
    EXPECT_EQ(wall->Control().command("rendering maybe"), 0);
}

// Needs no display: runs everywhere.
TEST(RenderWithoutDisplayTest, NothingIsPaintedAndNothingFails)
{
    // First with DISPLAY removed, then with ":9999", which the test expects to name no reachable
    // display.
    for (const char* display : {static_cast<const char*>(nullptr), ":9999"}) {
        SCOPED_TRACE(display ? display : "no DISPLAY");
        ScopedEnv env("DISPLAY", display);
        SimulatedWall w;
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const VwApiTable& api = w.Api();
        ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
        // The window ids are arbitrary; with no display the attachments are still accepted.
        EXPECT_EQ(api.AttachStream(101, 12345), 1);
        RECT region = {0, 0, 960, 540};
        EXPECT_EQ(api.AttachStreamRegion(101, &region, 12346), 1);
        const std::uint32_t before = api.GetNumFrameRendered(101);
        Pause(100);
        // The rendered count still grows although nothing can be painted.
        EXPECT_GT(api.GetNumFrameRendered(101), before);
        EXPECT_EQ(api.DetachStream(101, 12345), 1);
        const auto start = Clock::now();
        w.Unload();
        // Unloading must not hang for lack of a display.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    }
}

}  // namespace
