// Entry points of the preview surface: one surface of the wall, into which the
// test pattern of any input is copied on request.
#include <algorithm>

#include "Call.h"
#include "EntryPoints.h"
#include "TestPattern.h"

namespace {

// Largest side granted, so that a byte count always fits an int32.
constexpr std::int32_t kMaxSide = 4096;

// The byte count of the surface for a known stream, 0 when there is no surface.
std::int32_t SurfaceBytes(Wall& wall, std::int32_t id)
{
    if (!wall.FindInput(id))
        return 0;
    return wall.preview.width * wall.preview.height * 4;
}

}  // namespace

std::int32_t CreatePreviewSurface(std::int32_t* width, std::int32_t* height)
{
    Call call("CreatePreviewSurface");
    if (width)
        call.Log().Int("width", *width);
    else
        call.Log().Raw("width", "null");
    if (height)
        call.Log().Int("height", *height);
    else
        call.Log().Raw("height", "null");
    if (call.Fails() || !width || !height)
        return call.Return(0);
    PreviewSurface& p = call.GetWall().preview;
    if (p.refuse || *width <= 0 || *height <= 0)
        return call.Return(0);
    if (p.grantWidth > 0 && p.grantHeight > 0) {
        p.width = p.grantWidth;
        p.height = p.grantHeight;
    } else {
        // Rows of the surface are whole multiples of 16 pixels.
        p.width = (std::min(*width, kMaxSide) + 15) / 16 * 16;
        p.height = std::min(*height, kMaxSide);
    }
    *width = p.width;
    *height = p.height;
    // The creator knows the size: it may fill a buffer of it without asking.
    call.GetWall().previewBytes.Answer(static_cast<std::uint32_t>(p.width * p.height * 4));
    return call.Return(1);
}

std::int32_t ReleasePreviewSurface(void)
{
    Call call("ReleasePreviewSurface");
    if (call.Fails())
        return call.Return(0);
    PreviewSurface& p = call.GetWall().preview;
    p.width = 0;
    p.height = 0;
    return call.Return(1);
}

std::int32_t LockPreviewSurfaceCount(std::int32_t id)
{
    Call call("LockPreviewSurfaceCount");
    call.Log().Int("id", id);
    if (call.Fails())
        return call.Return(0);
    return call.Return(SurfaceBytes(call.GetWall(), id));
}

std::int32_t LockPreviewSurface(std::int32_t id, void* buffer)
{
    Call call("LockPreviewSurface");
    call.Log().Int("id", id).Out("buffer", buffer);
    if (call.Fails())
        return call.Return(0);
    Wall& wall = call.GetWall();
    const std::int32_t bytes = SurfaceBytes(wall, id);
    if (bytes <= 0)
        return call.Return(0);
    if (!buffer) {
        const std::int32_t result = call.Return(bytes);
        wall.previewBytes.Answer(static_cast<std::uint32_t>(result));
        return result;
    }
    // The caller made room for the count it was given (or for the surface it
    // created); a surface that grew since then cannot be copied into it.
    const std::uint32_t room = wall.previewBytes.Last();
    if (!call.Forced() && static_cast<std::uint32_t>(bytes) > room)
        return call.Return(0);
    const PreviewSurface& p = wall.preview;
    FillTestPattern(id, p.width, p.height, static_cast<std::uint8_t*>(buffer),
                    std::min(static_cast<std::uint32_t>(bytes), room));
    return call.Return(1);
}

std::int32_t UnlockPreviewSurface(std::int32_t id)
{
    Call call("UnlockPreviewSurface");
    call.Log().Int("id", id);
    if (call.Fails())
        return call.Return(0);
    return call.Return(SurfaceBytes(call.GetWall(), id) > 0 ? 1 : 0);
}
