#include "StreamMenuPopup.h"

void (*g_streamMenuHandler)(StreamFrame& frame, const wxPoint& position) = nullptr;

void ShowStreamMenu(StreamFrame& frame, const wxPoint& position)
{
    if (g_streamMenuHandler)
        g_streamMenuHandler(frame, position);
}
