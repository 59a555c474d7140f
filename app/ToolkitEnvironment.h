#pragma once
// The environment the toolkit reads when it starts; set before it starts, by
// the program's entry and by the in-process test main alike.
//  - GDK_BACKEND=x11, always: window handles are X11 window ids, also under a
//    Wayland session (Xwayland).
//  - GDK_GL=disable, unless the environment sets it: nothing here draws with
//    OpenGL, and GTK's probe of it at start loads the software renderer and
//    LLVM, costing a good part of the start-up time and tens of megabytes.
void PrepareToolkitEnvironment();
