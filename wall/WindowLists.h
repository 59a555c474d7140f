#pragma once
// The process-wide lists of open wall windows and the stream-window lock.
// The lists never own their windows: removing a node never deletes one.
#include <wx/list.h>

#include <mutex>

class StreamFrame;
class PreviewFrame;
class tsIdentifyGPU;

WX_DECLARE_LIST(StreamFrame, FrameList);
WX_DECLARE_LIST(PreviewFrame, PreviewFrameList);
WX_DECLARE_LIST(tsIdentifyGPU, EngineList);

// Every open stream window in creation order: the order of a saved layout's
// windows, of the remote window list and of the frame-rate log's numbers.
extern FrameList g_frameList;
extern PreviewFrameList g_previewFrameList;
extern EngineList g_engineList;

// Takes the window off the list when it is still the list's first: for the
// closers that close the first window until the list is empty and must not
// walk the whole list for a window that its close handler already took off.
template <typename List, typename Window>
void RemoveIfFirst(List& list, Window* window)
{
    if (!list.IsEmpty() && list.GetFirst()->GetData() == window)
        list.DeleteNode(list.GetFirst());
}

// Taken by the layout restore around creating each stream window and listing it.
extern std::mutex g_streamLock;
