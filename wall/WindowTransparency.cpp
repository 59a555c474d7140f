#include "WindowTransparency.h"

#include "platform/gui/User32.h"
#include "platform/gui/WindowCalls.h"

void SetWindowTransparency(wxTopLevelWindow* window, unsigned char opacity)
{
    // Looked up until found, then kept.
    static SetLayeredWindowAttributesProc setLayeredWindowAttributes = nullptr;
    if (!setLayeredWindowAttributes)
        setLayeredWindowAttributes =
            reinterpret_cast<SetLayeredWindowAttributesProc>(User32Function("SetLayeredWindowAttributes"));
    if (!setLayeredWindowAttributes)
        return;

    const HWND handle = GetWindowHandle(window);
    if (!handle)
        return;
    const LONG style = GetWindowLongA(handle, GWL_EXSTYLE);
    if (!(style & WS_EX_LAYERED))
        SetWindowLongA(handle, GWL_EXSTYLE, style | WS_EX_LAYERED | WS_EX_STATICEDGE);
    setLayeredWindowAttributes(handle, 0, opacity, LWA_ALPHA);
}
