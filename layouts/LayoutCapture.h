#pragma once
// The values that saving a layout stores for the open stream windows, read from
// the windows and from the binding.
#include <vector>

#include "layouts/LayoutFile.h"

class StreamFrame;

// The values of one open stream window and of its input.
LayoutWindowEntry EntryForWindow(const StreamFrame& window);

// The values of every open stream window, in the order of the window list.
std::vector<LayoutWindowEntry> EntriesForOpenWindows();
