#include "PaintedShow.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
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

// The toolkit's own drawing of the window's children (texts in their fonts
// and colours), made at once onto the window on the server: GTK draws a
// window on the first expose its event loop handles, which a blocked caller
// never does. Behind them is the server's fill of the window's background.
void DrawChildrenNow(wxTopLevelWindow* window, Display* display, Window xid)
{
    GtkWidget* widget = window->GetHandle();
    XWindowAttributes attributes;
    if (!widget || !XGetWindowAttributes(display, xid, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return;
    // Sized now at the size the window has on the server, as the next layout
    // pass would size them: that pass runs in the event loop, after the caller
    // (which is also when the toolkit learns that size).
    gtk_widget_get_preferred_size(widget, nullptr, nullptr);
    GtkAllocation allocation = {0, 0, attributes.width, attributes.height};
    gtk_widget_size_allocate(widget, &allocation);

    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, xid, attributes.visual, attributes.width, attributes.height);
    cairo_t* cr = cairo_create(surface);
    // Each child where the program placed it; what a child holds is drawn
    // with it.
    for (wxWindow* child : window->GetChildren()) {
        GtkWidget* childWidget = child->GetHandle();
        if (!childWidget || !child->IsShown() || child->IsTopLevel())
            continue;
        const wxPoint at = child->GetPosition();
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        gtk_widget_draw(childWidget, cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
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
    DrawChildrenNow(window, display, xid);
    window->Update();
    gdk_display_flush(gdkDisplay);
    XSync(display, False);
}
