#include "wall/StreamWindows.h"

#include <mutex>

#include "platform/gui/WindowRequests.h"
#include "wall/PreviewFrame.h"
#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace {

template <typename List>
void CloseAll(List& list)
{
    while (!list.IsEmpty()) {
        auto* window = list.GetFirst()->GetData();
        window->Hide();
        window->Close(true);  // wall windows accept every close request
        RemoveIfFirst(list, window);
    }
    // Off the screen now: the closers go on to work that may block (the
    // wall's shutdown, a layout's restore) before the event loop runs again.
    FlushWindowRequests();
}

}  // namespace

StreamFrame* CreateStreamWindow(const StreamWindowSpec& spec, bool underStreamLock)
{
    std::unique_lock<std::mutex> lock(g_streamLock, std::defer_lock);
    if (underStreamLock)
        lock.lock();
    auto* frame = new StreamFrame(nullptr, spec.id, wxString::Format("Input %d", spec.input), spec.position, spec.size,
                                  static_cast<std::uint32_t>(spec.input), spec.frameRate, spec.prescale.width,
                                  spec.prescale.height, spec.region.left, spec.region.top, spec.region.right,
                                  spec.region.bottom, spec.visible);
    g_frameList.Append(frame);
    return frame;
}

void ShowAndAttachStreamWindow(StreamFrame& frame, const StreamWindowSpec& spec)
{
    frame.Show();
    const RECT& region = spec.region;
    if (spec.camera)
        g_vwAPI->AttachWindowEx(spec.input, frame.GetHWND(), region.left, region.top, region.right, region.bottom,
                                spec.camera);
    else
        g_vwAPI->AttachWindow(spec.input, frame.GetHWND(), region.left, region.top, region.right, region.bottom);
}

StreamFrame* OpenStreamWindow(const StreamWindowSpec& spec)
{
    StreamFrame* frame = CreateStreamWindow(spec);
    ShowAndAttachStreamWindow(*frame, spec);
    return frame;
}

void RefreshStreamWindowsOf(int input)
{
    for (StreamFrame* frame : g_frameList)
        if (static_cast<int>(frame->m_input) == input)
            frame->Refresh(true);
}

void CloseAllStreamWindows() { CloseAll(g_frameList); }

void CloseAllPreviews() { CloseAll(g_previewFrameList); }
