#pragma once
// Looks at a program's top-level windows from outside, through a connection of
// the test's own to the X server ($DISPLAY), as a window manager would: finds
// them by the process id the toolkit puts on them (_NET_WM_PID), reads their
// titles, geometry and opacity, asks them to close (WM_DELETE_WINDOW), and
// tells whether some client holds the pointer.
// X errors (a window gone between two requests) are ignored, never fatal, and
// a window gone while it is read is left out.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct TopWindow {
    unsigned long id = 0;
    std::string title;  // _NET_WM_NAME, else WM_NAME
    int x = 0, y = 0;   // in root coordinates
    int width = 0, height = 0;
    // With the window manager's frame (the window itself without one).
    int outerX = 0, outerY = 0, outerWidth = 0, outerHeight = 0;
    bool viewable = false;
};

class X11Windows {
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool Ok() const { return m_display != nullptr; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    // The program's top-level windows, in stacking order; only the viewable
    // (mapped, with mapped ancestors) ones unless all is true.
    std::vector<TopWindow> WindowsOf(pid_t pid, bool all = false);
    // _NET_WM_WINDOW_OPACITY, 0xFFFFFFFF (opaque) when the window has none.
    std::uint32_t Opacity(unsigned long window);
    // Some client holds the pointer (a window manager's or a program's drag
    // runs): seen by taking the pointer, which is given back at once.
    bool PointerGrabbed();
    // Sends the window manager's close request: a WM_PROTOCOLS client message
    // carrying WM_DELETE_WINDOW. False when it could not be sent.
    bool SendDeleteWindow(unsigned long window);

private:
    // frame: the child of the root that holds the windows looked at, 0 at the root.
    void Collect(unsigned long window, unsigned long frame, pid_t pid, int depth, bool all,
                 std::vector<TopWindow>& out);
    bool WindowPid(unsigned long window, pid_t& pid);
    // False when the window is gone.
    bool Title(unsigned long window, std::string& title);

    struct _XDisplay* m_display = nullptr;
};

// "title 669x735+1585+712 (viewable)" lines, for failure messages.
std::string DescribeWindows(const std::vector<TopWindow>& windows);
