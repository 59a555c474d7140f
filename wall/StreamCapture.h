#pragma once
// A still of an input: the binding's preview surface saved as a BMP file.
#include <cstddef>
#include <cstdint>
#include <string>

class vwAPIClass;

// Whether a preview image of count bytes holds the width x height pixels of
// 4 bytes each that the conversion reads (computed in 64 bits); false for a
// surface without pixels.
bool PreviewHoldsSurface(std::int64_t count, std::int32_t width, std::int32_t height);

// Turns pixels of 4 bytes (blue, green, red, unused) into pixels of 3 bytes
// (red, green, blue) packed from the start of the same buffer.
void PackBgrxAsRgb(std::uint8_t* pixels, std::size_t pixelCount);

// Saves the input's preview image, of the binding's preview-surface size, as
// a BMP file at path; true only when the file was written.
bool CapturePreviewToFile(vwAPIClass& api, int input, const std::string& path);
