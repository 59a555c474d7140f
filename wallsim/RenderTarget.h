#pragma once
// What the render thread paints into one attached window, copied out of the
// wall under its lock so that painting never holds it.
#include <cstdint>
#include <vector>

#include "ColourAdjust.h"
#include "WindowLayout.h"

class Wall;

struct RenderTarget {
    unsigned long window = 0;
    std::int32_t id = 0;
    std::int32_t board = 0;
    std::int32_t input = 0;
    std::int32_t sourceWidth = 0;  // the picture the source rectangle is cut from
    std::int32_t sourceHeight = 0;
    layout::Box source = {0, 0, 0, 0};  // inside the picture, not empty
    int quarterTurns = 0;               // clockwise
    ColourSettings colour;              // applied to the picture's colours
    bool live = false;                  // a signal to show; otherwise "no signal"
    std::int32_t rate = 0;              // frames painted per second

    // The same picture (the rate aside).
    bool SamePicture(const RenderTarget& o) const;
};

// One target per attached window of the open streams (none while rendering
// is switched off); a window attached to several streams shows the last of them.
std::vector<RenderTarget> CollectRenderTargets(const Wall& wall);
