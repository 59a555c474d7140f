/*
 * Paints a stream's composed picture into an X window the program owns. Begin selects exposure and
 * structure events, reads the window's visual, size and colormap, and creates the GC; it must
 * succeed before Paint does anything. Resized only marks the canvas for rebuilding, and the next
 * Paint rebuilds it. Paint recomposes when the picture changes and paces the moving mark band by
 * the stream's rate. Send pushes rows with XPutImage when the visual is 32-bit TrueColor, and
 * otherwise with filled rectangles whose colours PixelOf allocates and caches.
 */
#include "WindowPainter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace {

// Larger windows are painted from their top-left corner up to this size.
constexpr std::int32_t kLargestSide = 4096;
// Faster streams are painted at this rate; their counters still run at theirs.
constexpr std::int32_t kFastestRate = 240;
constexpr std::int64_t kNanosPerSecond = 1000000000;
// Even an unchanged picture is resent in full at most every half second, on a due frame.
constexpr std::int64_t kRefreshNanos = kNanosPerSecond / 2;

int HostByteOrder()
{
    const std::uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    // On a little-endian host the low byte comes first, so the canvas words can be handed to Xlib
    // as they are.
    return first == 1 ? LSBFirst : MSBFirst;
}

}  // namespace

WindowPainter::WindowPainter(XDisplayConnection& x, Window window) : m_x(x), m_window(window) {}

WindowPainter::~WindowPainter()
{
    if (m_image) {
        // Without clearing data, XDestroyImage would free the canvas's vector storage.
        m_image->data = nullptr;  // the canvas owns the pixels
        XDestroyImage(m_image);
    }
    // With a broken connection no X call is made, and the colours and GC are left as they are.
    if (m_x.Broken())
        return;
    Display* d = m_x.Get();
    // A window that Begin found unusable is not deselected.
    if (m_selected && !m_dead)
        XSelectInput(d, m_window, NoEventMask);
    if (!m_allocated.empty())
        XFreeColors(d, m_colormap, m_allocated.data(), static_cast<int>(m_allocated.size()), 0);
    if (m_gc)
        XFreeGC(d, m_gc);
}

bool WindowPainter::Begin()
{
    Display* d = m_x.Get();
    // Selected before the size is read, so that no resize falls in between.
    m_since = NextRequest(d);
    XSelectInput(d, m_window, ExposureMask | StructureNotifyMask);
    m_selected = true;
    XWindowAttributes a;
    // InputOnly windows cannot be drawn on, and the root window and a missing visual are refused;
    // m_dead then stops every later Paint.
    if (!XGetWindowAttributes(d, m_window, &a) || a.c_class == InputOnly || a.root == m_window || !a.visual) {
        m_dead = true;
        return false;
    }
    m_visual = a.visual;
    m_depth = a.depth;
    m_colormap = a.colormap;
    m_screen = a.screen;
    m_width = a.width;
    m_height = a.height;
    XGCValues values;
    values.subwindow_mode = IncludeInferiors;  // over the program's own child windows too
    values.graphics_exposures = False;
    m_gc = XCreateGC(d, m_window, GCSubwindowMode | GCGraphicsExposures, &values);
    return true;
}

void WindowPainter::Resized(std::int32_t width, std::int32_t height)
{
    // An unchanged size does not force a rebuild.
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    m_rebuild = true;
}

void WindowPainter::Rebuild()
{
    if (m_image) {
        m_image->data = nullptr;
        XDestroyImage(m_image);
        m_image = nullptr;
    }
    // The painted area is capped at kLargestSide on each side, while the canvas keeps the full
    // window size.
    m_canvas.Resize(m_width, m_height, kLargestSide);
    m_useImage = false;
    if (m_visual->c_class == TrueColor) {
        m_image = XCreateImage(m_x.Get(), m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(m_canvas.paintWidth), static_cast<unsigned>(m_canvas.paintHeight),
                               32, m_canvas.paintWidth * 4);
        // Only 32 bits per pixel matches the canvas's one uint32 per pixel; any other layout falls
        // back to SendRuns.
        if (m_image && m_image->bits_per_pixel == 32) {
            m_image->data = reinterpret_cast<char*>(m_canvas.pixels.data());
            m_image->byte_order = HostByteOrder();  // Xlib swaps for the server when it must
            const std::uint32_t rgb =
                static_cast<std::uint32_t>(m_visual->red_mask | m_visual->green_mask | m_visual->blue_mask);
            // A 32-bit visual's remaining bits are alpha: opaque.
            const std::uint32_t other = m_depth == 32 ? ~rgb : 0u;
            m_format = PixelFormat(static_cast<std::uint32_t>(m_visual->red_mask),
                                   static_cast<std::uint32_t>(m_visual->green_mask),
                                   static_cast<std::uint32_t>(m_visual->blue_mask), other);
            m_useImage = true;
        } else if (m_image) {
            XDestroyImage(m_image);
            m_image = nullptr;
        }
    }
    if (!m_useImage)
        m_format = PixelFormat();  // 0xRRGGBB, turned into allocated colours run by run
    m_rebuild = false;
}

void WindowPainter::Paint(const RenderTarget& target, std::int64_t now)
{
    if (m_dead)
        return;
    // The first target always counts as changed, and a rebuild counts as a change too.
    bool changed = !m_hasTarget || !target.SamePicture(m_target);
    m_target = target;
    m_hasTarget = true;
    if (m_rebuild) {
        Rebuild();
        changed = true;
    }
    if (changed) {
        ComposePicture(m_target, m_format, m_canvas);
        m_needFull = true;
    }
    const bool due = now >= m_nextDue;
    if (due) {
        ++m_frame;
        // The rate is held to 1 through 240: rate 60 gives an interval of 16666666 ns, and rate 0
        // gives one frame a second.
        const std::int64_t rate = std::min(std::max(target.rate, 1), kFastestRate);
        const std::int64_t interval = kNanosPerSecond / rate;
        // A frame missed is skipped, not caught up with.
        m_nextDue = m_nextDue + interval > now ? m_nextDue + interval : now + interval;
    }
    if (changed || due)
        ComposeBand(m_frame, m_format, m_canvas);
    // A due frame between full sends updates only the band rows.
    if (m_needFull || (due && now - m_lastFull >= kRefreshNanos)) {
        Send(0, m_canvas.paintHeight);
        m_lastFull = now;
        m_needFull = false;
    } else if (due) {
        const layout::Box band = layout::MarkBand(m_canvas.width, m_canvas.height);
        Send(band.top, band.bottom);
    }
}

void WindowPainter::Send(std::int32_t top, std::int32_t bottom)
{
    top = std::max(top, 0);
    // Rows are clamped to the painted height, so anything below it is never sent.
    bottom = std::min(bottom, m_canvas.paintHeight);
    if (top >= bottom || m_canvas.pixels.empty())
        return;
    if (m_useImage)
        XPutImage(m_x.Get(), m_window, m_gc, m_image, 0, top, 0, top, static_cast<unsigned>(m_canvas.paintWidth),
                  static_cast<unsigned>(bottom - top));
    else
        SendRuns(top, bottom);
}

// One filled rectangle per run of a colour, over all the rows alike below it:
// the bars make few and long runs.
void WindowPainter::SendRuns(std::int32_t top, std::int32_t bottom)
{
    Display* d = m_x.Get();
    const std::size_t width = static_cast<std::size_t>(m_canvas.paintWidth);
    const std::uint32_t* pixels = m_canvas.pixels.data();
    std::int32_t y = top;
    while (y < bottom) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        std::int32_t below = y + 1;
        // Rows equal to row y are merged into one rectangle height: 100 identical rows cost one
        // pass.
        while (below < bottom &&
               std::memcmp(row, pixels + static_cast<std::size_t>(below) * width, width * sizeof *row) == 0)
            ++below;
        std::size_t x = 0;
        while (x < width) {
            std::size_t end = x + 1;
            while (end < width && row[end] == row[x])
                ++end;
            // Each run gets its own XSetForeground, and PixelOf may allocate a colour the first
            // time it sees one.
            XSetForeground(d, m_gc, PixelOf(row[x]));
            XFillRectangle(d, m_window, m_gc, static_cast<int>(x), y, static_cast<unsigned>(end - x),
                           static_cast<unsigned>(below - y));
            x = end;
        }
        y = below;
    }
}

unsigned long WindowPainter::PixelOf(std::uint32_t rgb)
{
    const auto known = m_colours.find(rgb);
    if (known != m_colours.end())
        return known->second;
    const PatternColour c = PixelFormat::DecodeRgb(rgb);
    XColor colour;
    // Multiplying by 257 stretches 8 bits to 16: 255 becomes 65535.
    colour.red = static_cast<unsigned short>(c.r * 257);
    colour.green = static_cast<unsigned short>(c.g * 257);
    colour.blue = static_cast<unsigned short>(c.b * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    unsigned long pixel = 0;
    if (XAllocColor(m_x.Get(), m_colormap, &colour)) {
        pixel = colour.pixel;
        m_allocated.push_back(pixel);
    } else {
        // A full colour map: black or white by brightness.
        pixel = c.r * 3 + c.g * 6 + c.b >= 1280 ? WhitePixelOfScreen(m_screen) : BlackPixelOfScreen(m_screen);
    }
    // Fallback pixels are cached as well, so a full colormap is not asked again for the same
    // colour.
    m_colours[rgb] = pixel;
    return pixel;
}
