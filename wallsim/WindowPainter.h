#pragma once
// Paints one attached window through the wall's own X connection: a 32-bit
// XImage put with XPutImage where the window's visual allows it, filled
// rectangles per colour run elsewhere. The picture is composed again only
// when it changes; each frame then sends the mark band, and the whole
// picture again on Expose and every half second, in case the program painted
// over it. Render thread only.
#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <vector>

#include "RenderTarget.h"
#include "WindowPicture.h"
#include "XDisplayConnection.h"

class WindowPainter {
public:
    WindowPainter(XDisplayConnection& x, Window window);
    ~WindowPainter();
    WindowPainter(const WindowPainter&) = delete;
    WindowPainter& operator=(const WindowPainter&) = delete;

    // Follows the window's size and exposures and reads its visual; false
    // when it cannot be painted (gone, input only, a root window).
    bool Begin();
    // Gone, or never paintable: nothing more is sent for it.
    bool Dead() const { return m_dead; }

    void Destroyed() { m_dead = true; }
    void Resized(std::int32_t width, std::int32_t height);
    void Exposed() { m_needFull = true; }

    // Paints the next frame when it is due, and at once when the picture changed.
    void Paint(const RenderTarget& target, std::int64_t now);
    // When the next frame is due (steady clock, nanoseconds).
    std::int64_t NextDue() const { return m_nextDue; }
    // The first request of this painter: events before it are not its window's.
    unsigned long Since() const { return m_since; }

private:
    void Rebuild();
    void Send(std::int32_t top, std::int32_t bottom);
    void SendRuns(std::int32_t top, std::int32_t bottom);
    unsigned long PixelOf(std::uint32_t rgb);

    XDisplayConnection& m_x;
    Window m_window;
    bool m_dead = false;
    unsigned long m_since = 0;
    bool m_selected = false;
    GC m_gc = nullptr;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    Colormap m_colormap = 0;
    Screen* m_screen = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;

    bool m_useImage = false;
    XImage* m_image = nullptr;  // over m_canvas.pixels
    PixelFormat m_format;
    Canvas m_canvas;
    std::map<std::uint32_t, unsigned long> m_colours;  // run colours: 0xRRGGBB -> pixel
    std::vector<unsigned long> m_allocated;            // of those, the ones to free

    bool m_hasTarget = false;
    RenderTarget m_target;
    bool m_rebuild = true;
    bool m_needFull = true;
    std::uint32_t m_frame = 0;
    std::int64_t m_nextDue = 0;
    std::int64_t m_lastFull = 0;
};
