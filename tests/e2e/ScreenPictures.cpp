/*
 * Turns what ImageMagick shows of a window, or reads from a file, into ScreenPicture values and
 * finds one picture inside another. CaptureWindow and ReadPictureFile both have ImageMagick write
 * an 8-bit binary PPM into a temporary folder and pass it to ReadPpm, which returns an empty
 * picture on any failure; FindPicture then compares pixels through SameAt.
 */
#include "ScreenPictures.h"

#include <cstdio>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

// A binary PPM (P6) of 8 bits per sample, as ImageMagick writes it with -depth 8.
ScreenPicture ReadPpm(const std::string& path)
{
    ScreenPicture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    // The >> reads skip whitespace between header fields, and get() then takes the single byte
    // after the maximum, so the first pixel byte is not consumed.
    in.get();
    // Only 8-bit P6 with a positive size is accepted; anything else, or a short read below, gives
    // a picture that is not Ok().
    if (!in || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return ScreenPicture();
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return in ? picture : ScreenPicture();
}

}  // namespace

bool ScreenPicture::SameAt(const ScreenPicture& other, int x, int y, int otherX, int otherY) const
{
    // There is no bounds check, so callers must keep both points inside their pictures; with width
    // 4, x 2 and y 1 the index is (1*4+2)*3 = 18.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    const std::size_t j = (static_cast<std::size_t>(otherY) * other.width + otherX) * 3;
    return rgb[i] == other.rgb[j] && rgb[i + 1] == other.rgb[j + 1] && rgb[i + 2] == other.rgb[j + 2];
}

std::string ShellOutput(const std::string& command)
{
    std::string out;
    // The output is empty when popen fails, and the exit status is not reported.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

ScreenPicture CaptureWindow(unsigned long window)
{
    TempDir folder;
    const std::string file = folder.File("window.ppm");
    ShellOutput("import -window " + std::to_string(window) + " -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

ScreenPicture ReadPictureFile(const std::string& path)
{
    TempDir folder;
    const std::string file = folder.File("picture.ppm");
    ShellOutput("convert '" + path + "' -depth 8 ppm:" + file + " 2>/dev/null");
    return ReadPpm(file);
}

bool FindPicture(const ScreenPicture& haystack, const ScreenPicture& needle, int* x, int* y)
{
    // Scans rows from top to bottom and left to right, so the match found is the topmost, then the
    // leftmost; an empty needle matches at 0, 0, and x and y stay untouched when nothing matches.
    for (int top = 0; top + needle.height <= haystack.height; ++top)
        for (int left = 0; left + needle.width <= haystack.width; ++left) {
            bool same = true;
            for (int ny = 0; ny < needle.height && same; ++ny)
                for (int nx = 0; nx < needle.width && same; ++nx)
                    same = haystack.SameAt(needle, left + nx, top + ny, nx, ny);
            if (same) {
                *x = left;
                *y = top;
                return true;
            }
        }
    return false;
}
