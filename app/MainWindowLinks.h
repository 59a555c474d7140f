#pragma once
// The main window's side of the links through which the remote layer and the
// command-line modes reach it; they may not include the window themselves.
#include <memory>

class LayoutTestHost;
class tsFrame;

// The layout test's view of the main window: the window, its folders and the
// shutdown modes of the command line.
std::unique_ptr<LayoutTestHost> MakeLayoutTestHost(tsFrame& frame);

// The delete panel's list filled again after a remote client deleted layouts;
// nothing once the main window has gone.
void RefreshDeletePanelList();
