#pragma once
// A plain Xlib window for the rendering tests, on the test's own connection
// to $DISPLAY. Where the server has Composite, the window keeps its own
// contents (automatic redirection) and stands off the screen: windows of
// tests running beside it on the same display can neither cover it nor be
// covered by it.
#include <cstdint>
#include <vector>

#include "wallsim/TestPattern.h"

typedef struct _XDisplay Display;

class TestWindow {
public:
    // A mapped width x height window filled with background; Ok() tells.
    TestWindow(std::int32_t width, std::int32_t height, PatternColour background);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // $DISPLAY is set and opens (the first call holds a connection open).
    static bool DisplayAvailable();

    bool Ok() const { return m_window != 0; }
    unsigned long Id() const { return m_window; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }

    struct Shot {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<PatternColour> pixels;  // rows top first
        PatternColour At(std::int32_t x, std::int32_t y) const
        {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
    };
    // The window's client area as it is now (empty when it cannot be read).
    Shot Capture() const;
    // Paints the whole window in one colour through the test's connection.
    void Fill(PatternColour colour);
    // Resizes and waits until the server has done it.
    void Resize(std::int32_t width, std::int32_t height);
    // Destroys the window now, behind the wall's back.
    void Destroy();

private:
    PatternColour Decode(unsigned long pixel) const;

    Display* m_display = nullptr;
    unsigned long m_window = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    unsigned long m_masks[3] = {0, 0, 0};
};
