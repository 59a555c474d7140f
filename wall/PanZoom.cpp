// Pan and zoom of a stream window's source rectangle. Rectangles are moved in
// 64 bits and only the fitted result goes back to int32, so odd mouse positions
// (a captured mouse far outside the window) neither wrap nor squeeze the
// rectangle against the int32 limits.
#include "PanZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "wallapi/VwCodes.h"

namespace {

int Clamp32(std::int64_t v)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(std::min(std::max(v, lo), hi));
}

int Negate(int v) { return Clamp32(-std::int64_t{v}); }

// A single-precision product truncated toward zero, as an int; a value past
// the int range (or not a number) is pinned instead of being undefined.
int TruncateToInt(float v)
{
    if (std::isnan(v))
        return 0;
    const double d = std::trunc(static_cast<double>(v));
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

struct Rect64 {
    std::int64_t left, top, right, bottom;
};

Rect64 Wide(const RECT& r) { return Rect64{r.left, r.top, r.right, r.bottom}; }

void Offset(Rect64& r, std::int64_t dx, std::int64_t dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// Shifts r back into (0, 0, W, H); empty when it still does not lie inside, or
// when it covers the source exactly (both mean: show the whole source).
RECT Fit(Rect64 r, int sourceWidth, int sourceHeight)
{
    Offset(r, r.left < 0 ? -r.left : 0, r.top < 0 ? -r.top : 0);
    Offset(r, r.right > sourceWidth ? sourceWidth - r.right : 0, r.bottom > sourceHeight ? sourceHeight - r.bottom : 0);

    // An empty rectangle shows the whole source, as an outside or a full one does.
    const bool empty = r.right <= r.left || r.bottom <= r.top;
    const bool inside = r.left >= 0 && r.top >= 0 && r.right <= sourceWidth && r.bottom <= sourceHeight;
    const bool whole = r.left == 0 && r.top == 0 && r.right == sourceWidth && r.bottom == sourceHeight;
    if (empty || !inside || whole)
        return RECT{0, 0, 0, 0};
    return RECT{static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top), static_cast<std::int32_t>(r.right),
                static_cast<std::int32_t>(r.bottom)};
}

// Both dimensions needed: a window of outer size 1 would divide by zero.
bool Usable(int outerWidth, int outerHeight, int sourceWidth, int sourceHeight)
{
    return outerWidth >= 2 && outerHeight >= 2 && sourceWidth > 0 && sourceHeight > 0;
}

// One tenth of a side, at least 1.
int ZoomStep(const RECT& r, bool horizontal)
{
    const std::int64_t side = horizontal ? std::int64_t{r.right} - r.left : std::int64_t{r.bottom} - r.top;
    return std::max(1, Clamp32(side / 10));
}

}  // namespace

RECT PanStartRect(const RECT& windowCrop, int sourceWidth, int sourceHeight)
{
    if (IsRectEmpty(&windowCrop))
        return RECT{0, 0, sourceWidth, sourceHeight};
    return windowCrop;
}

std::pair<int, int> PanOffset(int dx, int dy, int rotation)
{
    switch (rotation) {
    case ROTATION_90: return {Negate(dy), dx};
    case ROTATION_180: return {dx, dy};
    case ROTATION_270: return {dy, Negate(dx)};
    default: return {Negate(dx), Negate(dy)};
    }
}

std::pair<float, float> ZoomCentre(int mouseX, int mouseY, int outerWidth, int outerHeight, int rotation)
{
    const float fx = static_cast<float>(mouseX * 2.0 / (outerWidth - 1) - 1.0);
    const float fy = static_cast<float>(mouseY * 2.0 / (outerHeight - 1) - 1.0);
    switch (rotation) {
    case ROTATION_90: return {fy, -fx};
    case ROTATION_180: return {-fx, -fy};
    case ROTATION_270: return {-fy, fx};
    default: return {fx, fy};
    }
}

RECT FitToSource(RECT r, int sourceWidth, int sourceHeight) { return Fit(Wide(r), sourceWidth, sourceHeight); }

std::optional<RECT> PanSourceRect(const PanRequest& pan, int sourceWidth, int sourceHeight)
{
    if (!Usable(pan.outerWidth, pan.outerHeight, sourceWidth, sourceHeight))
        return std::nullopt;
    // The rectangle's own width scales x and its height y, whatever the rotation;
    // the quotient truncates toward zero.
    const std::int64_t spanX = std::int64_t{pan.start.right} - pan.start.left - 1;
    const std::int64_t spanY = std::int64_t{pan.start.bottom} - pan.start.top - 1;
    const int dx = Clamp32(spanX * pan.deltaX / (pan.outerWidth - 1));
    const int dy = Clamp32(spanY * pan.deltaY / (pan.outerHeight - 1));

    Rect64 r = Wide(pan.start);
    const std::pair<int, int> offset = PanOffset(dx, dy, pan.rotation);
    Offset(r, offset.first, offset.second);
    return Fit(r, sourceWidth, sourceHeight);
}

std::optional<RECT> ZoomSourceRect(const ZoomRequest& zoom, int sourceWidth, int sourceHeight)
{
    if (zoom.wheelRotation == 0 || !Usable(zoom.outerWidth, zoom.outerHeight, sourceWidth, sourceHeight))
        return std::nullopt;
    const RECT full{0, 0, sourceWidth, sourceHeight};
    RECT r = IsRectEmpty(&zoom.current) ? full : zoom.current;

    // The input's crop only says where zooming may start.
    RECT limit = zoom.cropOn ? zoom.inputCrop : RECT{0, 0, 0, 0};
    if (!IntersectRect(&limit, &limit, &full))
        limit = full;
    IntersectRect(&r, &r, &limit);

    const std::pair<float, float> centre =
        ZoomCentre(zoom.mouseX, zoom.mouseY, zoom.outerWidth, zoom.outerHeight, zoom.rotation);
    const int stepX = ZoomStep(r, true);
    const int stepY = ZoomStep(r, false);
    int dx = stepX;
    int dy = stepY;
    if (zoom.wheelRotation > 0) {
        // A rectangle narrower than 3 would vanish: that side stays.
        dx = std::int64_t{r.right} - r.left < 3 ? 0 : -stepX;
        dy = std::int64_t{r.bottom} - r.top < 3 ? 0 : -stepY;
    }

    // Toward the mouse by one step, then narrower (or wider) by one step on each
    // side, so that the source point under the mouse stays nearly in place.
    Rect64 moved = Wide(r);
    Offset(moved, TruncateToInt(static_cast<float>(-dx) * centre.first),
           TruncateToInt(static_cast<float>(-dy) * centre.second));
    moved.left -= dx;
    moved.right += dx;
    moved.top -= dy;
    moved.bottom += dy;
    return Fit(moved, sourceWidth, sourceHeight);
}
