/*
 * Reads a rectangle of the root window from the X server over the toolkit's own display connection
 * and turns each pixel into a wxColour. Each channel is cut out with the image's own bit mask and
 * scaled to 0 to 255. Off X11, for an empty rectangle or when XGetImage fails, the result keeps
 * the rectangle but holds no pixels.
 */
#include "tests/gui/ScreenArea.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace {

// The 0 to 255 value of a channel of a pixel under its mask.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    // Shifts the mask down to its lowest set bit, then scales the field to 0 to 255: with a mask
    // of 0xF800 the shift is 11, the mask becomes 31, and a field of 31 gives 31 * 255 / 31 = 255.
    int shift = 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

ScreenArea ReadScreenArea(const wxRect& area)
{
    ScreenArea screen;
    screen.area = area;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay) || area.width <= 0 || area.height <= 0)
        return screen;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!image)
        return screen;
    screen.pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            screen.pixels.emplace_back(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                       Channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return screen;
}
