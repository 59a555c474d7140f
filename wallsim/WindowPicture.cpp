/*
 * Draws a window's frame into a Canvas's pixel buffer, encoding every colour through a PixelFormat
 * built from the visual's channel masks. ComposePicture fills the whole kept area with the test
 * pattern when the target is live, or with the "no signal" screen otherwise, then lays the label
 * over it. ComposeBand then paints the mark band and that frame's block on top. Canvas::Resize has
 * to run first: an empty pixel buffer makes both functions do nothing. All drawing goes through
 * FillBox, so it is clipped to the paintWidth x paintHeight area that is kept.
 */
#include "WindowPicture.h"

#include <algorithm>
#include <string>

#include "LabelFont.h"

namespace {

void FillBox(const layout::Box& box, std::uint32_t pixel, Canvas& c)
{
    // Clips the box to the kept area; a box lying wholly outside gives right below left, which the
    // max on the fill turns into an empty range.
    const std::int32_t left = std::max(box.left, 0), right = std::min(box.right, c.paintWidth);
    const std::int32_t top = std::max(box.top, 0), bottom = std::min(box.bottom, c.paintHeight);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint32_t* row = c.pixels.data() + static_cast<std::size_t>(y) * c.paintWidth;
        std::fill(row + left, row + std::max(left, right), pixel);
    }
}

// Draws text with its top-left cell at (x, y), s pixels per cell.
void DrawText(const std::string& text, std::int32_t x, std::int32_t y, std::int32_t s, std::uint32_t pixel, Canvas& c)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* rows = GlyphRows(text[i]);
        // Glyphs step kGlyphAdvance cells apart, each cell s pixels wide.
        const std::int32_t gx = x + static_cast<std::int32_t>(i) * layout::kGlyphAdvance * s;
        for (std::int32_t row = 0; row < layout::kGlyphHeight; ++row) {
            for (std::int32_t col = 0; col < layout::kGlyphWidth; ++col) {
                // Column 0 is bit 0x10 of a glyph row and column 2 is 0x04, so the leftmost column
                // sits in the highest of the tested bits.
                if (rows[row] & (0x10 >> col))
                    FillBox(layout::Box{gx + col * s, y + row * s, gx + (col + 1) * s, y + (row + 1) * s}, pixel, c);
            }
        }
    }
}

void ComposePattern(const RenderTarget& t, const PixelFormat& format, Canvas& c)
{
    // The mapping is separable: one coordinate follows the column, the other the row.
    const bool swapped = t.quarterTurns == 1 || t.quarterTurns == 3;
    // Only row 0 and column 0 are mapped, which is enough because the mapping is separable.
    std::vector<std::int32_t> byColumn(static_cast<std::size_t>(c.paintWidth));
    std::vector<std::int32_t> byRow(static_cast<std::size_t>(c.paintHeight));
    for (std::int32_t x = 0; x < c.paintWidth; ++x) {
        const layout::SourcePoint p = layout::WindowToSource(t.quarterTurns, t.source, c.width, c.height, x, 0);
        byColumn[static_cast<std::size_t>(x)] = swapped ? p.y : p.x;
    }
    for (std::int32_t y = 0; y < c.paintHeight; ++y) {
        const layout::SourcePoint p = layout::WindowToSource(t.quarterTurns, t.source, c.width, c.height, 0, y);
        byRow[static_cast<std::size_t>(y)] = swapped ? p.x : p.y;
    }
    // A colour depends on x and on whether y is in the id stripe: each row is
    // one of two rows unturned, and two colours turned by a quarter.
    const std::int32_t stripeRows = TestPatternStripeRows(t.sourceHeight);
    // Passing y = 0 or y = stripeRows picks a representative row inside or just below the id
    // stripe.
    const auto colour = [&](std::int32_t sx, bool stripe) {
        return format.Encode(
            AdjustColour(TestPatternPixel(t.id, t.sourceWidth, t.sourceHeight, sx, stripe ? 0 : stripeRows), t.colour));
    };
    const std::size_t width = static_cast<std::size_t>(c.paintWidth);
    std::vector<std::uint32_t> rows[2];  // unturned: the stripe row and the bar row
    for (std::int32_t y = 0; y < c.paintHeight; ++y) {
        std::uint32_t* row = c.pixels.data() + static_cast<std::size_t>(y) * width;
        const std::int32_t b = byRow[static_cast<std::size_t>(y)];
        // With a quarter turn, the source x follows the row, so each row has just two colours,
        // chosen per column by its source y.
        if (swapped) {
            const std::uint32_t inStripe = colour(b, true), inBars = colour(b, false);
            for (std::size_t x = 0; x < width; ++x)
                row[x] = byColumn[x] < stripeRows ? inStripe : inBars;
            continue;
        }
        // Unturned, a row depends only on whether it falls in the stripe, so at most two prototype
        // rows are computed and the rest are copied.
        std::vector<std::uint32_t>& prototype = rows[b < stripeRows ? 0 : 1];
        if (prototype.empty()) {
            for (std::size_t x = 0; x < width; ++x)
                prototype.push_back(colour(byColumn[x], b < stripeRows));
        }
        std::copy(prototype.begin(), prototype.end(), row);
    }
}

void ComposeNoSignal(const PixelFormat& format, Canvas& c)
{
    FillBox(layout::Box{0, 0, c.paintWidth, c.paintHeight}, format.Encode(layout::kNoSignalColour), c);
    const layout::Box text = layout::NoSignalBox(c.width, c.height);
    // Integer division gives whole-pixel cells, so any remainder of the box height is left unused.
    const std::int32_t s = (text.bottom - text.top) / layout::kGlyphHeight;
    DrawText("NO SIGNAL", text.left, text.top, s, format.Encode(layout::kNoSignalTextColour), c);
}

}  // namespace

PixelFormat::PixelFormat(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t other)
    : m_red(MaskOf(red)), m_green(MaskOf(green)), m_blue(MaskOf(blue)), m_other(other)
{
}

// The shift counts the trailing zero bits and bits counts the run of ones after them, e.g. 0xF800
// gives shift 11 and bits 5. A zero mask gives 0 and 0, and Channel then emits nothing for that
// channel.
PixelFormat::Mask PixelFormat::MaskOf(std::uint32_t mask)
{
    Mask m;
    if (mask == 0)
        return m;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++m.shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++m.bits;
    }
    return m;
}

PatternColour PixelFormat::DecodeRgb(std::uint32_t pixel)
{
    // This only inverts the default 0xRRGGBB format, not one built from other masks.
    return PatternColour{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                         static_cast<std::uint8_t>(pixel)};
}

void Canvas::Resize(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t limit)
{
    // Sizes are raised to at least 1, so the layout functions never see a zero dimension. The
    // paint area is capped at limit, and the pixels are cleared.
    width = std::max(windowWidth, 1);
    height = std::max(windowHeight, 1);
    paintWidth = std::min(width, limit);
    paintHeight = std::min(height, limit);
    pixels.assign(static_cast<std::size_t>(paintWidth) * static_cast<std::size_t>(paintHeight), 0u);
}

void ComposePicture(const RenderTarget& target, const PixelFormat& format, Canvas& canvas)
{
    if (canvas.pixels.empty())
        return;
    if (target.live)
        ComposePattern(target, format, canvas);
    else
        ComposeNoSignal(format, canvas);
    const std::string text = layout::LabelText(target.id, target.board, target.input);
    const std::int32_t chars = static_cast<std::int32_t>(text.size());
    const std::int32_t s = layout::LabelScale(canvas.width, canvas.height, chars);
    FillBox(layout::LabelBox(canvas.width, canvas.height, chars), format.Encode(layout::kLabelBackground), canvas);
    // The label text starts one cell in from the top-left corner.
    DrawText(text, s, s, s, format.Encode(layout::kLabelText), canvas);
}

void ComposeBand(std::uint32_t frame, const PixelFormat& format, Canvas& canvas)
{
    if (canvas.pixels.empty())
        return;
    // The band goes down first, so the frame's block ends up on top of it.
    FillBox(layout::MarkBand(canvas.width, canvas.height), format.Encode(layout::kBandColour), canvas);
    FillBox(layout::MarkBlock(canvas.width, canvas.height, frame), format.Encode(layout::kMarkColour), canvas);
}
