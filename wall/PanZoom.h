#pragma once
// The arithmetic of panning and zooming the part of an input that a stream
// window shows. Rectangles are in source pixels, right and bottom exclusive;
// the empty rectangle stands for the whole source. Nothing here touches a
// window or the binding, so every rule can be checked with plain numbers.
#include <optional>
#include <utility>

#include "platform/Rect.h"

// A Ctrl-drag: the rectangle and mouse position when it began, and now.
struct PanRequest {
    RECT start;      // never empty: the whole source stands as (0, 0, W, H)
    int outerWidth;  // the window's outer size
    int outerHeight;
    int deltaX;  // mouse position now minus at the pan start, client pixels
    int deltaY;
    int rotation;  // StreamRotation of the input
};

// One wheel step at a mouse position.
struct ZoomRequest {
    RECT current;    // the window's source rectangle, empty = the whole source
    RECT inputCrop;  // the input's crop rectangle
    bool cropOn;     // SETTING_CROP is set: the crop limits where zooming starts
    int outerWidth;
    int outerHeight;
    int mouseX;  // client pixels
    int mouseY;
    int rotation;
    int wheelRotation;  // only the sign counts: > 0 zooms in, < 0 out
};

// The rectangle a pan starts from: the window's rectangle, or the whole
// source (0, 0, W, H) when the window shows all of it.
RECT PanStartRect(const RECT& windowCrop, int sourceWidth, int sourceHeight);

// How far the source rectangle moves for a mouse delta, by the input's rotation:
// the picture follows the mouse whichever way the input is turned.
std::pair<int, int> PanOffset(int dx, int dy, int rotation);

// The mouse position mapped to -1 at the left (top) edge and +1 at the right
// (bottom) edge, turned by the rotation. Worked out in double precision and kept
// in single precision, as the offsets that use it are. Needs an outer size of at
// least 2 in both directions.
std::pair<float, float> ZoomCentre(int mouseX, int mouseY, int outerWidth, int outerHeight, int rotation);

// Shifts r back into (0, 0, W, H): first right and down, then left and up.
// Empty (the whole source) when r still does not lie inside, is itself empty,
// or covers the source exactly.
RECT FitToSource(RECT r, int sourceWidth, int sourceHeight);

// The source rectangle to attach after a pan move or a wheel step; nothing
// (no re-attach) when the window is less than 2 pixels wide or high, the source
// has no size, or (zoom) the wheel did not turn.
std::optional<RECT> PanSourceRect(const PanRequest& pan, int sourceWidth, int sourceHeight);
std::optional<RECT> ZoomSourceRect(const ZoomRequest& zoom, int sourceWidth, int sourceHeight);
