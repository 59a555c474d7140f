// The values a saved layout keeps of each open stream window.
#include "layouts/LayoutCapture.h"

#include <cstring>

#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/vwAPIClass.h"

namespace {

// A NUL-terminated text of a fixed field, never read past the field.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

}  // namespace

LayoutWindowEntry EntryForWindow(const StreamFrame& window)
{
    LayoutWindowEntry entry;
    const int input = static_cast<int>(window.m_input);
    entry.streamId = input;
    const wxRect outer = window.GetRect();
    entry.xPos = outer.x;
    entry.yPos = outer.y;
    entry.width = outer.width;
    entry.height = outer.height;
    entry.border = window.m_bordered ? 0 : 1;
    if (!g_vwAPI)
        return entry;

    const StreamRecord record = g_vwAPI->GetStreamRecord(input);
    // A setting that is off is written as 0: clearing it keeps its value in
    // the record, and a restore would switch it on again.
    entry.decimation = (record.settings & SETTING_DECIMATION) ? record.decimation : 0;
    entry.prescaleX = (record.settings & SETTING_PRESCALE_X) ? record.prescaleWidth : 0;
    entry.prescaleY = (record.settings & SETTING_PRESCALE_Y) ? record.prescaleHeight : 0;
    entry.brightness = record.brightness;
    entry.contrast = record.contrast;
    entry.saturation = record.saturation;
    entry.hue = record.hue;
    if (record.settings & SETTING_CROP) {
        entry.cropLeft = record.crop.left;
        entry.cropTop = record.crop.top;
        entry.cropRight = record.crop.right;
        entry.cropBottom = record.crop.bottom;
    }
    entry.inputPllRate = g_vwAPI->GetInputPLLRate(input);
    entry.phaseAdjust = g_vwAPI->GetInputPhaseAdjust(input);
    entry.captureOffsetX = g_vwAPI->GetCaptureOffsetX(input);
    entry.captureOffsetY = g_vwAPI->GetCaptureOffsetY(input);
    entry.filtering = static_cast<std::int32_t>(g_vwAPI->GetFiltering(input));
    entry.rotation = static_cast<std::int32_t>(g_vwAPI->GetRotation(input));

    if (record.kind == STREAM_KIND_IP && (record.status & STATUS_CAMERA_CONNECTED)) {
        CameraRecord camera = g_vwAPI->GetCameraRecord(input);
        const CameraRecordWipe wipe(camera);  // the layout takes everything but the password
        // The record keeps the address in network byte order: first byte first.
        std::memcpy(entry.ipAddress.data(), &camera.ip, entry.ipAddress.size());
        entry.userName = FieldText(camera.user);
        entry.port = camera.port;
        entry.cameraType = camera.type;
        entry.protocol = static_cast<std::int32_t>(camera.protocol);
        entry.decoder = camera.format;
        entry.channel = camera.channel;
        entry.rtsp = FieldText(camera.rtsp);
    }

    if (const char* description = g_vwAPI->GetStreamDescription(input))
        entry.description = description;
    entry.hasDescription = !entry.description.empty();
    entry.colorDecimation = g_vwAPI->GetColorDecimation(input);

    RECT region{};
    if (g_vwAPI->GetWindowCrop(input, window.GetHWND(), &region) && !IsRectEmpty(&region)) {
        entry.regionLeft = region.left;
        entry.regionTop = region.top;
        entry.regionRight = region.right;
        entry.regionBottom = region.bottom;
    }
    return entry;
}

std::vector<LayoutWindowEntry> EntriesForOpenWindows()
{
    std::vector<LayoutWindowEntry> entries;
    for (const StreamFrame* window : g_frameList)
        entries.push_back(EntryForWindow(*window));
    return entries;
}
