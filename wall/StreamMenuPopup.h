#pragma once
// Where a right press on a stream window opens the window's context menu.
#include <wx/gdicmn.h>

class StreamFrame;

// Pops up the window's context menu at a client position and returns once it
// has closed, the chosen command having run. The window may be closed while
// the menu is open: callers must not touch it afterwards.
void ShowStreamMenu(StreamFrame& frame, const wxPoint& position);

// What ShowStreamMenu runs: the stream menu (PopupStreamMenu); null runs
// nothing. Tests put a recorder here.
extern void (*g_streamMenuHandler)(StreamFrame& frame, const wxPoint& position);
