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
// The window's outer rectangle, as the program has it when the window manager
// reports the frame of the window's present form, stays: the frame comes out
// of the inside instead of growing around it (or the inside grows where a
// frame went). For a window just given a new form and its rectangle; the
// reports come only once the window is shown.
void KeepOuterRectWhenFramed(wxTopLevelWindow* window);

// Makes a frame just created (before it is first shown) what its style means
// under every window manager, also when ApplyFrameStyle changes it later: a
// tool window is an ordinary window without a task-bar or pager entry (window
// managers keep a utility window above the program's stay-on-top windows), an
// undecorated frame is exactly the size the program gives it (its inside is
// the whole window, whatever frame a window manager predicted), and a
// decorated one has the outer size it is given, its frame included, whatever
// frame the toolkit expected. Without a window manager it keeps below the
// program's stay-on-top windows whenever it is mapped.
void PrepareFrame(wxTopLevelWindow* window);
// Makes the toolkit know where an undecorated window stands each time a window
// manager has mapped it (the toolkit may otherwise keep a place from before
// the manager placed it), with a move event when the place is new.
void FollowPlaceWhenMapped(wxTopLevelWindow* window);
// Where no window manager keeps the program's stay-on-top windows above the
// others, restacks a shown window below them (after it was raised or mapped).
// Nothing under a window manager, for a hidden window or a stay-on-top one.
void KeepBelowStayOnTopWindows(wxTopLevelWindow* window);

// Raises a shown window above the others, as bringing it to the foreground
// does, and gives it the keyboard focus; a hidden window, or one in the middle
// of being shown, is left alone (raising presents a window on GTK, which would
// show it).
void RaiseShownWindow(wxTopLevelWindow* window);
// Restacks a shown window above the others and leaves the keyboard focus where
// it is (the toolkit's raise also activates the window). Under a window
// manager only a window that has the keyboard focus is restacked: the others
// stay where the manager stacks them. Nothing for a hidden window or one in
// the middle of being shown.
void RaiseShownWindowWithoutFocus(wxTopLevelWindow* window);

// Makes a frame without children take the keys while it has the focus (its
// char and key events), as a childless window does elsewhere.
void TakeKeysInClientArea(wxTopLevelWindow* window);
// Makes the next showing of a hidden window leave the keyboard focus where it
// is (a window manager otherwise focuses a window when it is mapped). Holds
// for that one showing: the toolkit asks for the focus again afterwards.
void LeaveFocusOnNextShow(wxTopLevelWindow* window);
// The window has the keyboard focus of the display.
bool HasKeyboardFocus(const wxTopLevelWindow* window);

// Shows a window without giving it the focus, and puts back on the screen a
// window that the toolkit takes for shown while the server has it unmapped: a
// busy window manager still letting go of a window that was hidden when it is
// shown again (a quick hide and show) can drop the new show, and the toolkit
// never asks again.
void ShowOnScreenWithoutActivating(wxTopLevelWindow* window);
