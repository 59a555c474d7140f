// The binding's window geometry, answered from the open top-level windows.
#include <wx/thread.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"
#include "platform/WindowGeometry.h"

namespace {

class TopLevelGeometry : public WindowGeometryProvider {
public:
    bool OuterRect(HWND handle, RECT& rect) override
    {
        wxTopLevelWindow* window = Find(handle);
        if (!window)
            return false;
        // The toolkit's position and size of a top-level window include its frame.
        const wxRect outer = window->GetRect();
        rect = RECT{outer.x, outer.y, outer.x + outer.width, outer.y + outer.height};
        return true;
    }

    bool ClientSize(HWND handle, int& width, int& height) override
    {
        wxTopLevelWindow* window = Find(handle);
        if (!window)
            return false;
        window->GetClientSize(&width, &height);
        return true;
    }

    void Geometry(HWND handle, bool& hasOuter, RECT& rect, bool& hasClient, int& width, int& height) override
    {
        wxTopLevelWindow* window = Find(handle);
        hasOuter = hasClient = window != nullptr;
        if (!window)
            return;
        const wxRect outer = window->GetRect();
        rect = RECT{outer.x, outer.y, outer.x + outer.width, outer.y + outer.height};
        window->GetClientSize(&width, &height);
    }

private:
    // The toolkit's windows may only be touched on its own thread.
    static wxTopLevelWindow* Find(HWND handle) { return wxIsMainThread() ? FindWindowByHandle(handle) : nullptr; }
};

}  // namespace

void InstallWindowGeometryProvider()
{
    static TopLevelGeometry provider;
    SetWindowGeometryProvider(&provider);
}
