#pragma once
// The text of a stream window's information tool tip: the input and window
// lines while the window is attached, and the camera lines of an IP input whose
// camera is connected. Built from copies of the binding's values, so that it
// can be checked without a window or a wall.
#include <cstdint>
#include <string>

#include "platform/Rect.h"
#include "wallapi/VwRecords.h"

struct StreamToolTipData {
    std::uint32_t input = 0;
    bool attached = false;    // the window's source rectangle could be read
    RECT region{0, 0, 0, 0};  // that rectangle, empty = the whole source
    StreamRecord record{};    // the input's record (all zero for an unknown input)
    int outerWidth = 0;       // the window's outer size
    int outerHeight = 0;
    CameraRecord camera{};  // the input's camera as the binding keeps it
};

// The tool tip's lines joined by "\n"; empty when the window is not attached
// and no camera is connected. Always valid UTF-8, and never the camera's
// password. manufacturerName gives the name of a camera type (null: "N/A").
std::string BuildStreamToolTip(const StreamToolTipData& data, std::string (*manufacturerName)(int cameraType));
