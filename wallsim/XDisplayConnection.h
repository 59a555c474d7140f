#pragma once
// The wall's own connection to the X server, for its render thread alone.
// Protocol errors on it (a window the program destroyed: BadWindow,
// BadDrawable) are dropped by the connection itself, through Xlib's
// per-display error conversion hooks, so the process-wide error handler
// (the toolkit's) is neither replaced nor called for them.
#include <X11/Xlib.h>

#include <memory>
#include <string>

class XDisplayConnection {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XDisplayConnection> Open(const std::string& name);
    ~XDisplayConnection();
    XDisplayConnection(const XDisplayConnection&) = delete;
    XDisplayConnection& operator=(const XDisplayConnection&) = delete;

    Display* Get() const { return m_display; }
    int Fd() const { return ConnectionNumber(m_display); }
    // The server went away: no more requests; only closing is left.
    bool Broken() const { return m_broken; }

private:
    explicit XDisplayConnection(Display* display);
    static void OnBroken(Display* display, void* self);

    Display* m_display;
    bool m_broken = false;
};
