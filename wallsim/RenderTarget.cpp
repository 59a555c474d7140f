/*
 * Turns the wall's open streams into one RenderTarget per attached window. Streams with a signal
 * and a rate get a source rectangle clipped to their picture, a rotation and colour settings;
 * others are marked not live and painted once per second. CollectRenderTargets only reads the
 * wall, leaving painting to work on the copies.
 */
#include "RenderTarget.h"

#include <algorithm>

#include "Wall.h"
#include "wallapi/VwCodes.h"

namespace {

// r cut to the width x height picture; empty when they do not meet.
layout::Box Clip(const RECT& r, std::int32_t width, std::int32_t height)
{
    // For a 1920 x 1080 picture, {-10, 20, 2000, 1100} becomes {0, 20, 1920, 1080}; a rectangle
    // entirely outside it becomes all zeros.
    const layout::Box b{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
    return b.left < b.right && b.top < b.bottom ? b : layout::Box{0, 0, 0, 0};
}

bool Empty(const layout::Box& b) { return b.right <= b.left || b.bottom <= b.top; }

// The attach's region, else the record's crop when it is on, else the whole source.
layout::Box SourceRect(const InputState& in, const Attachment& a)
{
    const std::int32_t w = in.record.width, h = in.record.height;
    layout::Box b = Clip(a.region, w, h);
    // The crop is used only when the attach region clips to nothing and SETTING_CROP is set; if
    // that too is empty, the whole picture is shown.
    if (Empty(b) && (in.record.settings & SETTING_CROP))
        b = Clip(in.record.crop, w, h);
    return Empty(b) ? layout::Box{0, 0, w, h} : b;
}

// Same order as the program reads it back: 90 first, then 180, then 270.
int QuarterTurns(std::uint32_t settings)
{
    // When several rotation bits are set, the first test that matches wins, so 90 beats 180 and
    // 270.
    if (settings & SETTING_ROTATE_90)
        return 1;
    if (settings & SETTING_ROTATE_180)
        return 2;
    if (settings & SETTING_ROTATE_270)
        return 3;
    return 0;
}

}  // namespace

bool RenderTarget::SamePicture(const RenderTarget& o) const
{
    return window == o.window && id == o.id && board == o.board && input == o.input && sourceWidth == o.sourceWidth &&
           sourceHeight == o.sourceHeight && source.left == o.source.left && source.top == o.source.top &&
           source.right == o.source.right && source.bottom == o.source.bottom && quarterTurns == o.quarterTurns &&
           colour == o.colour && live == o.live;
}

std::vector<RenderTarget> CollectRenderTargets(const Wall& wall)
{
    std::vector<RenderTarget> targets;
    if (!wall.rendering)
        return targets;
    for (const InputState& in : wall.inputs) {
        if (!in.open)
            continue;
        for (const Attachment& a : in.windows) {
            RenderTarget t;
            t.window = a.window;
            t.id = in.record.id;
            t.board = in.record.board;
            t.input = in.record.input;
            t.sourceWidth = in.record.width;
            t.sourceHeight = in.record.height;
            // A target that is not live keeps the default source, no turns and default colour, so
            // SamePicture treats every no-signal picture of a window alike.
            t.live = in.IsReady() && in.RenderedRate() > 0 && t.sourceWidth > 0 && t.sourceHeight > 0;
            t.rate = t.live ? in.RenderedRate() : 1;
            if (t.live) {
                t.source = SourceRect(in, a);
                t.quarterTurns = QuarterTurns(in.record.settings);
                t.colour = ColourSettingsOf(in.record.colorValid, in.record.brightness, in.record.contrast,
                                            in.record.saturation, in.record.hue);
            }
            // A later attachment of the same window replaces the earlier target in place, so the
            // order of wall.inputs decides which stream it shows.
            const auto same = std::find_if(targets.begin(), targets.end(),
                                           [&](const RenderTarget& o) { return o.window == t.window; });
            if (same != targets.end())
                *same = t;
            else
                targets.push_back(t);
        }
    }
    return targets;
}
