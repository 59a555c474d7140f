#pragma once
// The move test: every stream window bounces across the wall desktop by its
// own step at each idle event.

// Where a window goes on one step and its steps afterwards.
struct BounceStep {
    int x;
    int y;
    int dx;
    int dy;
};

// The window at (x, y), width by height, with steps dx, dy, on a desktop
// desktopWidth by desktopHeight. A step that would cross one edge moves only
// along that edge and turns back across it; a step that would cross two or more
// edges (a corner, or a window larger than the desktop) does not move the window
// and turns back each axis that crossed. Touching an edge is no crossing.
BounceStep NextBounceStep(int x, int y, int width, int height, int dx, int dy, int desktopWidth, int desktopHeight);

class StreamFrame;
// One step of the move test for every open stream window, in list order; the
// output bounds of each ready input follow its window.
void MoveStreamWindowsOneStep();
