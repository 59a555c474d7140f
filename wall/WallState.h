#pragma once
// State that the stream windows read and their owners set: the overlay colour
// key, the frame-rate image and display, the test and cycle modes, and the
// GPU output label windows.
#include <wx/image.h>

#include <cstdint>
#include <string>

#include "platform/Rect.h"

class wxFrame;

extern unsigned char g_keyColorRed;
extern unsigned char g_keyColorGreen;
extern unsigned char g_keyColorBlue;
// "frame.png" of the working folder, drawn behind the frame rates; may be empty.
extern wxImage g_frameImage;
extern bool g_showRates;
extern bool g_testMode;
// The move test: windows of a restored layout get random bounce steps.
extern bool g_testMove;
extern bool g_cycleMode;

// One GPU output: its rectangle of the wall desktop and its hidden label window.
struct GpuLabelRecord {
    RECT rect;
    wxFrame* label;
};
// One record per GPU output, in the binding's engine order; null when none
// (also after the close sequence released them).
extern GpuLabelRecord* g_gpuLabels;
// The number of records in g_gpuLabels; 0 while it is null.
extern std::uint32_t g_gpuLabelCount;

// The manufacturer name of a camera type, "N/A" for one without a name; the
// main window installs its own.
extern std::string (*g_manufacturerName)(int cameraType);
