#pragma once
// The window operations every creator of wall windows shares: opening a
// stream window of an input, repainting an input's windows, and closing every
// stream window or every preview.
#include <wx/defs.h>
#include <wx/gdicmn.h>

#include <cstdint>

#include "platform/Rect.h"

class StreamFrame;
struct CameraRecord;

// The picture size a window asks its input to be scaled to; 0 x 0 for none.
struct PrescaleSize {
    std::int32_t width;
    std::int32_t height;
};

// What a new stream window is made with; every creator fills one.
struct StreamWindowSpec {
    int input = 0;
    wxWindowID id = wxID_ANY;  // the remote hand-off gives its own
    wxPoint position;
    wxSize size;
    std::int32_t frameRate = 0;  // 0: the input's own
    PrescaleSize prescale{0, 0};
    RECT region{0, 0, 0, 0};  // all zero: the whole input
    bool visible = true;      // the stream's visibility the window is made with
    // Attached along with the window (the extended attach) when given.
    const CameraRecord* camera = nullptr;
};

// Makes the window titled "Input <n>" and appends it to g_frameList; both
// under g_streamLock when asked (the layout restore's camera-carrying forms).
StreamFrame* CreateStreamWindow(const StreamWindowSpec& spec, bool underStreamLock = false);
// Shows a window CreateStreamWindow made and attaches it to its input with
// the spec's region (and camera).
void ShowAndAttachStreamWindow(StreamFrame& frame, const StreamWindowSpec& spec);
// Both steps at once: how every creator opens a window but the layout
// restore, which sets the stream up between them.
StreamFrame* OpenStreamWindow(const StreamWindowSpec& spec);

// Repaints every stream window of the input (its description changed).
void RefreshStreamWindowsOf(int input);

// Close every window of g_frameList, or of g_previewFrameList, first to last,
// until the list is empty. Each window's close handler hides it, detaches it
// and takes it off its list; a window whose handler did not (one already
// waiting for its destruction) is taken off here, so the loop always ends.
// The windows are off the screen when these return; they are destroyed at
// the next idle time.
void CloseAllStreamWindows();
void CloseAllPreviews();
