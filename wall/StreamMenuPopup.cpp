#include "StreamMenuPopup.h"

#include "StreamMenu.h"

void (*g_streamMenuHandler)(StreamFrame& frame, const wxPoint& position) = PopupStreamMenu;

void ShowStreamMenu(StreamFrame& frame, const wxPoint& position)
{
    if (g_streamMenuHandler)
        g_streamMenuHandler(frame, position);
}
