#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sstream>

namespace {

// Windows of another process come and go at any time: a request on one that
// has just gone must not end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Top-level windows are children of the root without a window manager and
// grandchildren (inside the manager's frames) with one.
constexpr int kMaxDepth = 2;

}  // namespace

X11Windows::X11Windows()
{
    XSetErrorHandler(IgnoreXError);
    m_display = XOpenDisplay(nullptr);
}

X11Windows::~X11Windows()
{
    if (m_display)
        XCloseDisplay(m_display);
}

int X11Windows::ScreenWidth() const { return m_display ? DisplayWidth(m_display, DefaultScreen(m_display)) : 0; }
int X11Windows::ScreenHeight() const { return m_display ? DisplayHeight(m_display, DefaultScreen(m_display)) : 0; }

bool X11Windows::WindowPid(unsigned long window, pid_t& pid)
{
    const Atom atom = XInternAtom(m_display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(m_display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        found = true;
    }
    if (data)
        XFree(data);
    return found;
}

bool X11Windows::Title(unsigned long window, std::string& title)
{
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    title.clear();
    // Success also for a window without the property; an error only when the window is gone.
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    if (data && type == utf8 && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    if (title.empty()) {
        data = nullptr;
        if (XGetWindowProperty(m_display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) != Success)
            return false;
        if (data && format == 8)
            title.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
    }
    return true;
}

void X11Windows::Collect(unsigned long window, unsigned long frame, pid_t pid, int depth, bool all,
                         std::vector<TopWindow>& out)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        const Window child = children[i];
        const Window outer = frame ? frame : child;
        pid_t owner = 0;
        if (!WindowPid(child, owner)) {
            if (depth < kMaxDepth)
                Collect(child, outer, pid, depth + 1, all, out);
            continue;
        }
        if (owner != pid)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, child, &attributes) || attributes.c_class != InputOutput)
            continue;
        // The window can be destroyed between any two of these reads: one whose
        // reads fail is gone, and is no window of the program any more.
        TopWindow top;
        top.id = child;
        top.viewable = attributes.map_state == IsViewable;
        top.width = attributes.width;
        top.height = attributes.height;
        Window ignored = 0;
        if (!XTranslateCoordinates(m_display, child, root, 0, 0, &top.x, &top.y, &ignored) || !Title(child, top.title))
            continue;
        XWindowAttributes frameAttributes;
        if (outer != child) {
            if (!XGetWindowAttributes(m_display, outer, &frameAttributes))
                continue;
        } else {
            frameAttributes = attributes;
        }
        // A child of the root has its place in root coordinates; its border is outside it.
        top.outerX = frameAttributes.x;
        top.outerY = frameAttributes.y;
        top.outerWidth = frameAttributes.width + 2 * frameAttributes.border_width;
        top.outerHeight = frameAttributes.height + 2 * frameAttributes.border_width;
        if (all || top.viewable)
            out.push_back(top);
    }
    if (children)
        XFree(children);
}

std::vector<TopWindow> X11Windows::WindowsOf(pid_t pid, bool all)
{
    std::vector<TopWindow> out;
    if (m_display) {
        // One moment of the server: a window manager that frames or moves a
        // window between two reads would pair a frame with an inside from
        // another place.
        XGrabServer(m_display);
        Collect(DefaultRootWindow(m_display), 0, pid, 1, all, out);
        XUngrabServer(m_display);
        XSync(m_display, False);
    }
    return out;
}

std::uint32_t X11Windows::Opacity(unsigned long window)
{
    if (!m_display)
        return 0xFFFFFFFFu;
    const Atom atom = XInternAtom(m_display, "_NET_WM_WINDOW_OPACITY", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::uint32_t opacity = 0xFFFFFFFFu;
    if (XGetWindowProperty(m_display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        opacity = static_cast<std::uint32_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return opacity;
}

bool X11Windows::PointerGrabbed()
{
    if (!m_display)
        return false;
    const int status = XGrabPointer(m_display, DefaultRootWindow(m_display), False, 0, GrabModeAsync, GrabModeAsync,
                                    None, None, CurrentTime);
    if (status == GrabSuccess)
        XUngrabPointer(m_display, CurrentTime);
    XSync(m_display, False);
    // Frozen: a client's synchronous grab holds the pointer's events back.
    return status == AlreadyGrabbed || status == GrabFrozen;
}

bool X11Windows::SendDeleteWindow(unsigned long window)
{
    if (!m_display)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
    return sent != 0;
}

std::string DescribeWindows(const std::vector<TopWindow>& windows)
{
    if (windows.empty())
        return "(none)";
    std::ostringstream out;
    for (const TopWindow& w : windows)
        out << "\"" << w.title << "\" " << w.width << "x" << w.height << "+" << w.x << "+" << w.y << " (outer "
            << w.outerWidth << "x" << w.outerHeight << "+" << w.outerX << "+" << w.outerY << ")"
            << (w.viewable ? " (viewable)" : " (not viewable)") << "\n";
    return out.str();
}
