#pragma once
// The end of a mouse drag of a window. A dragged window moves while the left
// button is held, and idle events keep coming between its moves; what is to
// happen once the window rests (a stream window's bookkeeping and hidden GPU
// labels, the main window's return to opaque) waits until the button is up.

// True while the left mouse button is held, wherever the pointer is (a window
// manager that moves a window holds the pointer itself).
bool LeftButtonHeld();

// Makes the idle handlers run once more when the left button is released:
// the program may see no event at all then, since the release goes to the
// window manager that dragged the window.
void WakeIdleOnLeftRelease();

class wxTopLevelWindow;

// Reports the moves of a window that a window manager drags, until the left
// button is released. Many managers tell a window where it stands only once
// their drag ends; the window's move handler is to run all along, as it does
// when the window follows the pointer itself.
void ReportMovesUntilLeftRelease(wxTopLevelWindow* window);
