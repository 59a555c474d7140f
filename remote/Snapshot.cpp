/*
 * Writes an input's preview as a JPEG at the given path. LockPreviewSurface is called twice: once
 * without a buffer, where its result sizes the buffer, then to fill it. A full buffer is packed
 * and saved as the image; otherwise a black image of the preview size is saved.
 */
#include "Snapshot.h"

#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "wall/StreamCapture.h"
#include "wallapi/vwAPIClass.h"

namespace {

bool SaveJpeg(wxImage& image, const std::string& path)
{
    // The JPEG handler is added on the first save only.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    // Keeps wxWidgets from logging a failed save.
    wxLogNull quiet;
    if (image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG))
        return true;
    // Removes any partial file a failed save leaves.
    std::remove(path.c_str());
    return false;
}

}  // namespace

bool WriteSnapshot(vwAPIClass& wall, int input, const std::string& path)
{
    // A preview size of 0 or below becomes 1, so the image is never empty.
    const std::int64_t width = wall.m_previewWidth > 0 ? wall.m_previewWidth : 1;
    const std::int64_t height = wall.m_previewHeight > 0 ? wall.m_previewHeight : 1;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);

    const int count = wall.LockPreviewSurface(input, nullptr, 0);
    bool locked = false;
    // malloc, not new: a failed allocation gives the black image; wxImage takes it over.
    unsigned char* buffer =
        count > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(count))) : nullptr;
    if (buffer)
        locked = wall.LockPreviewSurface(input, buffer, static_cast<std::size_t>(count)) != 0;

    bool written;
    // The buffer must hold 4 bytes per pixel: 320x240 needs 307200.
    if (locked && static_cast<std::uint64_t>(count) >= pixels * 4) {
        PackBgrxAsRgb(buffer, pixels);
        wxImage image(static_cast<int>(width), static_cast<int>(height), buffer, true);
        written = SaveJpeg(image, path);
    } else {
        // true here makes the new image black.
        wxImage black(static_cast<int>(width), static_cast<int>(height), true);
        written = SaveJpeg(black, path);
    }
    // Unlocks only after the filling lock succeeded.
    if (locked)
        wall.UnlockPreviewSurface(input);
    std::free(buffer);
    return written;
}
