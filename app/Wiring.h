#pragma once
// The one place where the lower folders are handed what they call up to in the
// main window: callbacks and small interfaces, given to each object as it is
// made. The panels get theirs in tsFrame::MakePanels (defined with these);
// what every stream window or text lookup shares is installed here once.
#include <memory>

#include "remote/ListenerThreads.h"

class CycleMode;
class LayoutTestHost;
class StreamMenuActions;
class tsFrame;

// The layout test's view of the main window: the window, its folders and the
// shutdown modes of the command line.
std::unique_ptr<LayoutTestHost> MakeLayoutTestHost(tsFrame& frame);
// The cycle mode, which refreshes the main window's input lists after it
// attached cameras.
std::unique_ptr<CycleMode> MakeCycleMode(tsFrame& frame);

// The delete panel's list filled again after a remote client deleted layouts;
// nothing once the main window has gone.
void RefreshDeletePanelList();
// What the listeners call: the delete panel's refill and the command timer's wake.
ListenerCalls MainWindowListenerCalls();

// From the main window's construction: the texts of every message are the
// labels of the panels it carries.
void WireMainWindow(tsFrame& frame);
// When it goes: what it installed, unless another window has since installed its own.
void UnwireMainWindow(tsFrame& frame, const StreamMenuActions* streamMenu);
