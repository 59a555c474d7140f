#pragma once
// Showing a window that must be on the screen, painted, before the GUI thread
// blocks (in a library call that takes seconds): nothing shown or painted
// reaches the X server until the event loop runs again, unless it is flushed.
#include <chrono>

class wxTopLevelWindow;

// Shows the window filled with its background colour, and returns once the X
// server has it mapped (waiting at most mapWait for a window manager to map
// it) and painted, its children (texts) included. The server also fills
// whatever of it is uncovered later with the background, while the toolkit
// cannot paint.
void ShowPaintedNow(wxTopLevelWindow* window, std::chrono::milliseconds mapWait);
