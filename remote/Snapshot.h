#pragma once
// The remote snapshot "image.jpg": an input's preview image as a JPEG file.
#include <cstddef>
#include <cstdint>
#include <string>

class vwAPIClass;

// Writes the input's preview image at path, or a black image of the preview
// size when there is none. false when no file could be written.
bool WriteSnapshot(vwAPIClass& wall, int input, const std::string& path);
