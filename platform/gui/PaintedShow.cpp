#include "PaintedShow.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <thread>

#include "WindowCalls.h"

namespace {

Display* XDisplayOf(GdkDisplay* display)
{
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

bool Viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The pixel of the colour in the window's colour map; false when none can be had.
bool PixelOf(Display* display, Window window, const wxColour& colour, unsigned long* pixel)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XColor wanted = {};
    wanted.red = static_cast<unsigned short>(colour.Red() * 257);
    wanted.green = static_cast<unsigned short>(colour.Green() * 257);
    wanted.blue = static_cast<unsigned short>(colour.Blue() * 257);
    wanted.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, attributes.colormap, &wanted))
        return false;
    *pixel = wanted.pixel;
    return true;
}

}  // namespace

void ShowPaintedNow(wxTopLevelWindow* window, std::chrono::milliseconds mapWait)
{
    if (!window)
        return;
    const HWND handle = GetWindowHandle(window);  // realizes it
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    Display* display = XDisplayOf(gdkDisplay);
    if (!handle || !display) {
        window->Show();
        window->Update();
        return;
    }
    const Window xid = static_cast<Window>(handle);
    // The server's own fill: it needs no paint of the toolkit, which cannot
    // run while the caller blocks.
    unsigned long pixel = 0;
    const bool filled = PixelOf(display, xid, window->GetBackgroundColour(), &pixel);
    if (filled)
        XSetWindowBackground(display, xid, pixel);
    window->Show();
    gdk_display_flush(gdkDisplay);
    XSync(display, False);
    // Without a window manager the map is done by now; with one, it maps
    // the window once it has framed it.
    const auto until = std::chrono::steady_clock::now() + mapWait;
    while (!Viewable(display, xid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (filled) {
        XClearWindow(display, xid);
        GC gc = XCreateGC(display, xid, 0, nullptr);
        XSetForeground(display, gc, pixel);
        const wxSize size = window->GetClientSize();
        XFillRectangle(display, xid, gc, 0, 0, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
        XFreeGC(display, gc);
    }
    window->Update();
    gdk_display_flush(gdkDisplay);
    XSync(display, False);
}
