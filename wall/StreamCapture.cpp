/*
 * Saves one input's preview picture as a BMP file. The byte count is checked against the surface
 * size, then the pixels are copied out, repacked in place from BGRX to RGB, wrapped by a wxImage
 * that uses the buffer without taking it over, and saved. The size check keeps the repack from
 * reading past the buffer.
 */
#include "StreamCapture.h"

#include <wx/image.h>
#include <wx/log.h>

#include <memory>
#include <new>

#include "wallapi/vwAPIClass.h"

bool PreviewHoldsSurface(std::int64_t count, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0 || count <= 0)
        return false;
    // For example, a 640 x 480 surface needs 1,228,800 bytes; the 64-bit product keeps large sides
    // from overflowing.
    return count >= std::int64_t{width} * std::int64_t{height} * 4;
}

void PackBgrxAsRgb(std::uint8_t* pixels, std::size_t pixelCount)
{
    // Forward in place: pixel i's 3 bytes never reach past pixel i's own 4.
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::uint8_t blue = pixels[i * 4], green = pixels[i * 4 + 1], red = pixels[i * 4 + 2];
        pixels[i * 3] = red;
        pixels[i * 3 + 1] = green;
        pixels[i * 3 + 2] = blue;
    }
}

bool CapturePreviewToFile(vwAPIClass& api, int input, const std::string& path)
{
    const std::int32_t width = api.m_previewWidth, height = api.m_previewHeight;
    // The call with no buffer is used here only for the byte count, which the second call then
    // fills.
    const int count = api.LockPreviewSurface(input, nullptr, 0);
    if (!PreviewHoldsSurface(count, width, height))
        return false;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(count)]);
    if (!buffer || api.LockPreviewSurface(input, buffer.get(), static_cast<std::size_t>(count)) == 0)
        return false;
    PackBgrxAsRgb(buffer.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool saved = false;
    {
        wxLogNull quiet;  // a failed save opens nothing and shows nothing
        const wxImage image(width, height, buffer.get(), true);
        saved = image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP);
    }
    api.UnlockPreviewSurface(input);
    return saved;
}
