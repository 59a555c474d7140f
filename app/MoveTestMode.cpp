/*
 * Moves every stream window one bounce step per call: NextBounceStep works out the new place and
 * steps from plain numbers, and MoveStreamWindowsOneStep applies that to each window, keeps the
 * output bounds in step and stores the new steps back on the window for the next call.
 */
#include "MoveTestMode.h"

#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

BounceStep NextBounceStep(int x, int y, int width, int height, int dx, int dy, int desktopWidth, int desktopHeight)
{
    // In 64 bits: a window near the coordinate limits must not overflow.
    const long long left = static_cast<long long>(x) + dx;
    const long long top = static_cast<long long>(y) + dy;
    const bool crossesLeft = left < 0;
    const bool crossesTop = top < 0;
    const bool crossesRight = left + width > desktopWidth;
    const bool crossesBottom = top + height > desktopHeight;
    // Example: desktop 100 wide, window at x 90, width 20, dx 5: left 95 plus 20 is 115, past the
    // right edge only, so y still moves, x stays 90 and dx becomes -5.
    const int crossed = crossesLeft + crossesTop + crossesRight + crossesBottom;
    const bool horizontal = crossesLeft || crossesRight;
    const bool vertical = crossesTop || crossesBottom;

    BounceStep step{x, y, dx, dy};
    if (crossed == 0) {
        step.x = static_cast<int>(left);
        step.y = static_cast<int>(top);
    } else if (crossed == 1) {
        if (horizontal) {
            step.y = static_cast<int>(top);
            step.dx = -dx;
        } else {
            step.x = static_cast<int>(left);
            step.dy = -dy;
        }
    } else {
        // A window wider than the desktop crosses both sides at once: it stays put and only dx
        // flips.
        if (horizontal)
            step.dx = -dx;
        if (vertical)
            step.dy = -dy;
    }
    return step;
}

void MoveStreamWindowsOneStep()
{
    vwAPIClass* binding = g_vwAPI;
    if (!binding)
        return;
    const int desktopWidth = static_cast<int>(binding->m_desktop.width);
    const int desktopHeight = static_cast<int>(binding->m_desktop.height);
    for (StreamFrame* frame : g_frameList) {
        const wxPoint position = frame->GetPosition();
        const wxSize size = frame->GetSize();
        const BounceStep step = NextBounceStep(position.x, position.y, size.x, size.y, frame->m_bounceX,
                                               frame->m_bounceY, desktopWidth, desktopHeight);
        if (step.x != position.x || step.y != position.y)
            frame->Move(step.x, step.y);
        const int input = static_cast<int>(frame->m_input);
        // The right and bottom bounds are inclusive, hence the minus one.
        if (binding->IsStreamReady(input))
            binding->UpdateOutputBounds(input, step.x, step.y, step.x + size.x - 1, step.y + size.y - 1);
        frame->m_bounceX = step.dx;
        frame->m_bounceY = step.dy;
    }
}
