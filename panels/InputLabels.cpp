/*
 * Builds an input's choice label from the binding: index and board, the kind, then either " -
 * inactive", or the connector followed by " - camera inactive" for an IP input without a connected
 * camera, or the video mode.
 */
#include "InputLabels.h"

#include <cstdio>

#include "wallapi/vwAPIClass.h"

namespace {

const char* KindText(std::uint32_t kind)
{
    switch (kind) {
    case STREAM_KIND_RGB: return " - RGB";
    case STREAM_KIND_YUV: return " - YUV";
    case STREAM_KIND_IP: return " - IP";
    default: return "";
    }
}

const char* ConnectorText(std::int32_t connection)
{
    switch (connection) {
    case CONNECTION_COMPOSITE: return " - Composite";
    case CONNECTION_SVIDEO: return " - SVideo";
    case CONNECTION_COMPONENT: return " - Component";
    case CONNECTION_VGA: return " - VGA";
    case CONNECTION_DVI_HDMI: return " - DVI/HDMI";
    case CONNECTION_SDI: return " - SDI";
    default: return "";
    }
}

std::string Formatted(const char* format, long long a, long long b)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

std::string FormatInputLabel(const vwAPIClass* binding, unsigned input)
{
    StreamRecord record = {};
    bool ready = false;
    std::int32_t connection = 0;
    if (binding) {
        // Indices beyond the int range go to the binding as -1 rather than turning into arbitrary
        // negative values.
        int index = input > 0x7FFFFFFFu ? -1 : static_cast<int>(input);
        record = binding->GetStreamRecord(index);
        ready = binding->IsStreamReady(index);
        binding->GetConnectionType(index, &connection);
    }

    // Both numbers go through long long to match "%lld"; the 64-byte buffer cuts anything longer.
    std::string label = Formatted("%lld (Board %lld)", input, record.board);
    label += KindText(record.kind);
    if (!ready)
        return label + " - inactive";
    label += ConnectorText(connection);
    if (record.kind == STREAM_KIND_IP && !(record.status & STATUS_CAMERA_CONNECTED))
        return label + " - camera inactive";

    bool interlaced = (record.flags & STREAM_INTERLACED) != 0;
    // An interlaced record's height is doubled for display: 1920 x 540 interlaced at a source rate
    // of 60 shows " (1920x1080i@60)".
    long long height = interlaced ? 2LL * record.height : record.height;
    char mode[80];
    std::snprintf(mode, sizeof mode, " (%dx%lld%s@%d)", record.width, height, interlaced ? "i" : "p",
                  record.sourceRate);
    return label + mode;
}
