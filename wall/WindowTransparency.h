#pragma once
// The one routine that makes a window of the program translucent.
class wxTopLevelWindow;

// Opacity 0 (transparent) to 255 (opaque); the window manager's compositor
// shows it. Nothing happens for a null window.
void SetWindowTransparency(wxTopLevelWindow* window, unsigned char opacity);
