#include "WindowLists.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(FrameList);
WX_DEFINE_LIST(PreviewFrameList);
WX_DEFINE_LIST(EngineList);

FrameList g_frameList;
PreviewFrameList g_previewFrameList;
EngineList g_engineList;

std::mutex g_streamLock;
