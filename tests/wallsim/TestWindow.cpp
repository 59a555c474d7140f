/*
 * Creates an X11 window filled with one colour for tests to draw into, and reads it back as
 * pixels. Colours are converted to and from server pixel values through the red, green and blue
 * masks of the default visual, which the constructor saves in m_masks. One display connection is
 * opened on first use and kept for the whole process, while each window opens a connection of its
 * own. When no display can be reached, the constructor returns before creating a window.
 */
#include "TestWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Moves an 8-bit channel to the lowest set bit of the mask. With mask 0xFF0000 the shift is 16, so
// 0x80 becomes 0x800000. A zero mask gives 0.
unsigned long Scale(std::uint8_t v, unsigned long mask)
{
    int shift = 0;
    while (mask && !((mask >> shift) & 1ul))
        ++shift;
    return (static_cast<unsigned long>(v) << shift) & mask;
}

// Reverses Scale: masks the pixel and shifts it down, so 0x800000 with mask 0xFF0000 gives 0x80. A
// zero mask gives 0.
std::uint8_t Unscale(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !((mask >> shift) & 1ul))
        ++shift;
    return mask ? static_cast<std::uint8_t>((pixel & mask) >> shift) : 0;
}

}  // namespace

bool TestWindow::DisplayAvailable()
{
    // Held open for the whole test program: a server whose last client goes
    // resets itself, and refuses connections while it does (so try for a while).
    static Display* const held = [] {
        const char* name = std::getenv("DISPLAY");
        Display* d = nullptr;
        // Up to 30 tries 100 ms apart, about three seconds. There are no tries when DISPLAY is
        // unset or empty.
        for (int i = 0; name && *name && !d && i < 30; ++i) {
            d = XOpenDisplay(name);
            if (!d)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return d;
    }();
    return held != nullptr;
}

TestWindow::TestWindow(std::int32_t width, std::int32_t height, PatternColour background)
{
    if (!DisplayAvailable())
        return;
    // Each window uses its own connection, which the destructor closes.
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    Visual* visual = DefaultVisual(m_display, DefaultScreen(m_display));
    m_masks[0] = visual->red_mask;
    m_masks[1] = visual->green_mask;
    m_masks[2] = visual->blue_mask;
    const unsigned long bg =
        Scale(background.r, m_masks[0]) | Scale(background.g, m_masks[1]) | Scale(background.b, m_masks[2]);
    const Window root = DefaultRootWindow(m_display);
    XSetWindowAttributes attributes;
    attributes.background_pixel = bg;
    attributes.override_redirect = True;  // no window manager moves or frames it
    m_window =
        XCreateWindow(m_display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    m_width = width;
    m_height = height;
    int eventBase = 0, errorBase = 0;
    if (XCompositeQueryExtension(m_display, &eventBase, &errorBase)) {
        // Automatic redirection keeps the window's contents stored off screen, so Capture can
        // still read them after the window is moved out of view. Without the extension, the window
        // stays at the origin.
        XCompositeRedirectWindow(m_display, m_window, CompositeRedirectAutomatic);
        // Off the screen, so that it never shows in other tests' screenshots.
        XMoveWindow(m_display, m_window, -2 * width - 100, -2 * height - 100);
    }
    XMapWindow(m_display, m_window);
    XSync(m_display, False);  // an override-redirect window is mapped once the request is done
    Fill(background);
}

TestWindow::~TestWindow()
{
    // Without a connection there is nothing to release. Otherwise the window is destroyed before
    // its connection closes.
    if (!m_display)
        return;
    Destroy();
    XCloseDisplay(m_display);
}

PatternColour TestWindow::Decode(unsigned long pixel) const
{
    return PatternColour{Unscale(pixel, m_masks[0]), Unscale(pixel, m_masks[1]), Unscale(pixel, m_masks[2])};
}

TestWindow::Shot TestWindow::Capture() const
{
    // Reads the window at its current size and decodes it row by row, so pixels[y * width + x]
    // holds the colour at (x, y). Returns an empty shot when there is no window or XGetImage
    // fails.
    Shot shot;
    if (!m_window)
        return shot;
    XImage* image = XGetImage(m_display, m_window, 0, 0, static_cast<unsigned>(m_width),
                              static_cast<unsigned>(m_height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = m_width;
    shot.height = m_height;
    shot.pixels.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (std::int32_t y = 0; y < m_height; ++y) {
        for (std::int32_t x = 0; x < m_width; ++x)
            shot.pixels.push_back(Decode(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return shot;
}

void TestWindow::Fill(PatternColour colour)
{
    if (!m_window)
        return;
    // Paints the whole window with a temporary graphics context, then syncs so the fill reaches
    // the server before a later Capture.
    GC gc = XCreateGC(m_display, m_window, 0, nullptr);
    XSetForeground(m_display, gc,
                   Scale(colour.r, m_masks[0]) | Scale(colour.g, m_masks[1]) | Scale(colour.b, m_masks[2]));
    XFillRectangle(m_display, m_window, gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    XFreeGC(m_display, gc);
    XSync(m_display, False);
}

void TestWindow::Resize(std::int32_t width, std::int32_t height)
{
    if (!m_window)
        return;
    XResizeWindow(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(m_display, False);
    // Reads the size back from the server after the resize, so m_width and m_height, which Capture
    // uses, match what the window actually got.
    XWindowAttributes a;
    if (XGetWindowAttributes(m_display, m_window, &a)) {
        m_width = a.width;
        m_height = a.height;
    }
}

void TestWindow::Destroy()
{
    if (!m_window)
        return;
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
    // Zeroing the handle makes later Fill, Capture, Resize and Destroy calls do nothing, so the
    // destructor can call Destroy after an explicit one.
    m_window = 0;
}
