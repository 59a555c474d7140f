#pragma once
// Window calls on the toolkit's GTK/X11 windows: the window handle the video-wall
// library renders into, the geometry the binding asks for, the move by caption,
// the opacity, and the change between a borderless and a bordered frame.
#include <wx/gdicmn.h>

#include "platform/WinTypes.h"

class wxTopLevelWindow;

// The X11 id of a top-level window, realizing it first; 0 for none. Stays the
// same for the window's whole life, also across ApplyFrameStyle.
HWND GetWindowHandle(wxTopLevelWindow* window);
// The open top-level window with that handle, or null.
wxTopLevelWindow* FindWindowByHandle(HWND window);

// Answers the binding's GetWindowRect/GetClientRect from the open top-level
// windows (outer rectangle in desktop coordinates, client size). Idempotent.
// Answers only on the toolkit's thread; elsewhere every query fails.
void InstallWindowGeometryProvider();

// Moves the window with the mouse while the left button stays down, as a drag
// of its caption does: through the window manager when one runs, else by
// following the pointer itself. screenPosition is where the button went down.
// Without a window manager the window holds the mouse and takes the motion and
// the release of the drag; a hidden window is not dragged.
void StartCaptionDrag(wxTopLevelWindow* window, const wxPoint& screenPosition);
// A window manager that moves windows on request runs on the display.
bool WindowManagerRuns();

// Sets the opacity of a hidden or shown window, 0 transparent to 255 opaque,
// which a compositing window manager applies (_NET_WM_WINDOW_OPACITY; opaque
// removes it). Nothing for a null window.
void SetWindowOpacity(wxTopLevelWindow* window, unsigned char opacity);

// Gives a hidden or shown frame a new style so that its decorations really
// change (caption, borders, window functions, resizing, window type, task-bar
// entry), keeping its handle and its client size. Call it while the window is
// hidden: a window manager reads most of these only when the window is shown.
void ApplyFrameStyle(wxTopLevelWindow* window, long style);

// Makes a frame just created (before it is first shown) what its style means
// under every window manager, also when ApplyFrameStyle changes it later: a
// tool window is an ordinary window without a task-bar or pager entry (window
// managers keep a utility window above the program's stay-on-top windows), and
// an undecorated frame is exactly the size the program gives it (its inside is
// the whole window, whatever frame a window manager predicted). Without a
// window manager it keeps below the program's stay-on-top windows whenever it
// is mapped.
void PrepareFrame(wxTopLevelWindow* window);
// Where no window manager keeps the program's stay-on-top windows above the
// others, restacks a shown window below them (after it was raised or mapped).
// Nothing under a window manager, for a hidden window or a stay-on-top one.
void KeepBelowStayOnTopWindows(wxTopLevelWindow* window);

// Raises a shown window above the others, as bringing it to the foreground
// does; a hidden window, or one in the middle of being shown, is left alone
// (raising presents a window on GTK, which would show it).
void RaiseShownWindow(wxTopLevelWindow* window);

// Makes a frame without children take the keys while it has the focus (its
// char and key events), as a childless window does elsewhere.
void TakeKeysInClientArea(wxTopLevelWindow* window);

// Shows a window without giving it the focus, and puts back on the screen a
// window that the toolkit takes for shown while the server has it unmapped: a
// busy window manager still letting go of a window that was hidden when it is
// shown again (a quick hide and show) can drop the new show, and the toolkit
// never asks again.
void ShowOnScreenWithoutActivating(wxTopLevelWindow* window);
