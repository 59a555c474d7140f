#pragma once
// Window requests that must reach the screen before the GUI thread blocks.

// Sends every window request made so far (shows, hides, destroyed windows,
// paints) to the X server and waits until the server has carried them out.
// The toolkit flushes only from its event loop, so without this a window
// hidden just before a long wait stays on the screen through it.
void FlushWindowRequests();
