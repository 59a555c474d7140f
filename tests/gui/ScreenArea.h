#pragma once
// What the X server shows in a part of the screen, read on the toolkit's own
// connection: the screen as the operator sees it, also while the GUI thread is
// busy (nothing the toolkit has not sent yet is on it).
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <vector>

struct ScreenArea {
    wxRect area;
    std::vector<wxColour> pixels;  // row by row; empty when the area could not be read

    const wxColour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * area.width + x)]; }
};

ScreenArea ReadScreenArea(const wxRect& area);
