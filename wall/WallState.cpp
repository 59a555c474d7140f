#include "WallState.h"

unsigned char g_keyColorRed = 0;
unsigned char g_keyColorGreen = 0;
unsigned char g_keyColorBlue = 0;
wxImage g_frameImage;
bool g_showRates = false;
bool g_testMode = false;
bool g_testMove = false;
bool g_cycleMode = false;
GpuLabelRecord* g_gpuLabels = nullptr;
std::uint32_t g_gpuLabelCount = 0;

namespace {
std::string NoManufacturerName(int) { return "N/A"; }
}  // namespace

std::string (*g_manufacturerName)(int cameraType) = NoManufacturerName;
