#pragma once
// When a press on a window becomes a drag of it.
#include <wx/gdicmn.h>

class wxWindow;

// The pointer, held down since it stood at press, has gone past the toolkit's
// drag threshold (gtk-dnd-drag-threshold, in either direction): only then is
// the press a drag. A press that stays within it is a click, and must reach
// the window as one; both points on the desktop.
bool PastDragThreshold(wxWindow* window, const wxPoint& press, const wxPoint& now);
