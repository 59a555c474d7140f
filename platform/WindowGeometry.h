#pragma once
// Window geometry by handle. The program's open windows answer through a
// provider (the toolkit's windows; a table in tests); without one every query fails.
#include "Rect.h"
#include "WinTypes.h"

class WindowGeometryProvider {
public:
    virtual ~WindowGeometryProvider() = default;
    // The window's outer rectangle in desktop coordinates.
    virtual bool OuterRect(HWND window, RECT& rect) = 0;
    // The size of the window's client area.
    virtual bool ClientSize(HWND window, int& width, int& height) = 0;
    // Both of the above from one look-up of the window; each answer as its own call gives it.
    virtual void Geometry(HWND window, bool& hasOuter, RECT& rect, bool& hasClient, int& width, int& height)
    {
        hasOuter = OuterRect(window, rect);
        hasClient = ClientSize(window, width, height);
    }
};

// The provider stays owned by the caller; null removes it.
void SetWindowGeometryProvider(WindowGeometryProvider* provider);

// False, rect untouched, for a null handle or a window the provider does not know.
bool GetWindowRect(HWND window, RECT* rect);
// (0, 0, client width, client height).
bool GetClientRect(HWND window, RECT* rect);

// What GetWindowRect and GetClientRect would give, read together: for walks
// over many windows that need both. Each rectangle is set only when its query
// succeeds; the flags say which did.
struct WindowGeometryAnswer {
    bool hasOuter = false;
    RECT outer{};
    bool hasClient = false;
    RECT client{};
};
WindowGeometryAnswer GetWindowGeometry(HWND window);
