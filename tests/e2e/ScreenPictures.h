#pragma once
// What the screen shows, read as an operator's eye would: a window's pixels
// (ImageMagick's import), a picture file, and where one picture stands inside
// another (a button's image on a window).
#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, top row first.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool Ok() const { return width > 0 && height > 0; }
    bool SameAt(const ScreenPicture& other, int x, int y, int otherX, int otherY) const;
};

// The command's standard output.
std::string ShellOutput(const std::string& command);
// What the screen shows of a window; not Ok() when it cannot be read.
ScreenPicture CaptureWindow(unsigned long window);
// A picture file (PNG and others) as ImageMagick reads it.
ScreenPicture ReadPictureFile(const std::string& path);
// The top-left corner of the first place where haystack holds needle.
bool FindPicture(const ScreenPicture& haystack, const ScreenPicture& needle, int* x, int* y);
