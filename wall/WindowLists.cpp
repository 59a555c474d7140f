#include "WindowLists.h"

#include <wx/listimpl.cpp>

// The lists delete their windows where they are defined: the windows' classes
// must be whole here, or the deletion skips their destructors.
#include "IdentifyGPU.h"
#include "PreviewFrame.h"
#include "StreamFrame.h"

WX_DEFINE_LIST(FrameList);
WX_DEFINE_LIST(PreviewFrameList);
WX_DEFINE_LIST(EngineList);

FrameList g_frameList;
PreviewFrameList g_previewFrameList;
EngineList g_engineList;

std::mutex g_streamLock;
