#include "WindowTransparency.h"

#include "platform/gui/WindowCalls.h"

void SetWindowTransparency(wxTopLevelWindow* window, unsigned char opacity) { SetWindowOpacity(window, opacity); }
