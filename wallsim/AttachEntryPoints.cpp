// Entry points that attach an open stream to windows, whole or by region.
#include <algorithm>

#include "Call.h"
#include "EntryPoints.h"

namespace {

// Adds the window to the stream's list, or moves its region when it is there.
std::int32_t Attach(Call& call, std::int32_t id, const RECT& region, HWND window)
{
    InputState* s = call.GetWall().FindInput(id);
    // A window handle of 0 or a stream that is not open is refused.
    if (call.Fails() || !s || !s->open || window == 0)
        return call.Return(0);
    const auto known = std::find_if(s->windows.begin(), s->windows.end(),
                                    [window](const Attachment& a) { return a.window == window; });
    // A window already attached keeps its one entry and only takes the new region.
    if (known != s->windows.end())
        known->region = region;
    else
        s->windows.push_back(Attachment{window, region});
    // The renderer is told in both cases, also when only the region moved.
    call.GetSession().Render().WindowAttached(window);
    return call.Return(1);
}

}  // namespace

std::int32_t AttachStream(std::int32_t id, HWND window)
{
    Call call("AttachStream");
    call.Log().Int("id", id).Window("window", window);
    // Attaching the whole window stores an all-zero region.
    return Attach(call, id, RECT{0, 0, 0, 0}, window);
}

std::int32_t AttachStreamRegion(std::int32_t id, RECT* region, HWND window)
{
    Call call("AttachStreamRegion");
    call.Log().Int("id", id);
    if (!region) {
        call.Log().Raw("region", "null").Window("window", window);
        return call.Return(0);
    }
    // One copy of the caller's rectangle is both logged and stored.
    const RECT r = *region;
    call.Log().Rect("region", r).Window("window", window);
    return Attach(call, id, r, window);
}

std::int32_t DetachStream(std::int32_t id, HWND window)
{
    Call call("DetachStream");
    call.Log().Int("id", id).Window("window", window);
    InputState* s = call.GetWall().FindInput(id);
    // Unlike attaching, detaching does not need the stream to be open.
    if (call.Fails() || !s || window == 0)
        return call.Return(0);
    const auto it = std::find_if(s->windows.begin(), s->windows.end(),
                                 [window](const Attachment& a) { return a.window == window; });
    // A window that was never attached gives 0, and the renderer hears nothing.
    if (it == s->windows.end())
        return call.Return(0);
    s->windows.erase(it);
    // WindowsDetached takes a list; here it holds the one window.
    call.GetSession().Render().WindowsDetached({window});
    return call.Return(1);
}
