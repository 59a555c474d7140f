#pragma once
// The window functions of "user32" that the program looks up at run time,
// on the toolkit's windows. Only the layered-window part exists: an extended
// style word kept per window and the window's opacity, which the compositing
// window manager applies (_NET_WM_WINDOW_OPACITY).
#include <cstdint>

#include "platform/WinTypes.h"

using LONG = std::int32_t;
using BYTE = std::uint8_t;
using COLORREF = DWORD;
using BOOL = int;

constexpr int GWL_EXSTYLE = -20;
constexpr LONG WS_EX_STATICEDGE = 0x20000;
constexpr LONG WS_EX_LAYERED = 0x80000;
constexpr DWORD LWA_COLORKEY = 1;
constexpr DWORD LWA_ALPHA = 2;

using SetLayeredWindowAttributesProc = BOOL (*)(HWND window, COLORREF key, BYTE alpha, DWORD flags);

// "user32" as a loaded module: its functions by name, null for one it lacks.
void* User32Function(const char* name);

// The extended style word of an open top-level window (GWL_EXSTYLE only); 0
// for anything else.
LONG GetWindowLongA(HWND window, int index);
// Stores it and returns the previous word; 0 and nothing stored for anything else.
LONG SetWindowLongA(HWND window, int index, LONG value);
// With LWA_ALPHA: the window's opacity, 0 transparent to 255 opaque. Fails
// for a window that is not open or not layered. Colour keys are not supported.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
