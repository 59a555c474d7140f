#include "GpuLabels.h"

#include <wx/frame.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <new>

#include "WallState.h"
#include "WindowTransparency.h"
#include "platform/gui/WindowCalls.h"
#include "platform/gui/WindowRequests.h"
#include "wallapi/vwAPIClass.h"

namespace {

constexpr unsigned char kLabelOpacity = 180;

wxFrame* CreateLabel(int output, const RECT& bounds)
{
    auto* label = new wxFrame(nullptr, wxID_ANY, "Input", wxPoint(bounds.left, bounds.top), wxSize(200, 75),
                              wxBORDER_NONE | wxFRAME_NO_TASKBAR, "frame");
    // Exactly 200 x 75 and below the main window under every window manager.
    PrepareFrame(label);
    // Drawn one after the other: red, green, blue.
    const unsigned char red = static_cast<unsigned char>(std::rand() % 255);
    const unsigned char green = static_cast<unsigned char>(std::rand() % 255);
    const unsigned char blue = static_cast<unsigned char>(std::rand() % 255);
    const wxColour colour(red, green, blue);

    auto* text = new wxStaticText(label, wxID_ANY, wxString::Format("GPU %d", output), wxPoint(10, 5), wxSize(200, 75),
                                  wxST_NO_AUTORESIZE, "Static Text");
    text->SetFont(wxFont(40, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                         wxFONTENCODING_DEFAULT));
    text->SetBackgroundColour(colour);
    text->SetForegroundColour(wxColour(255, 255, 255));

    label->SetBackgroundColour(colour);
    SetWindowTransparency(label, kLabelOpacity);
    return label;
}

}  // namespace

void CreateGpuLabels()
{
    ReleaseGpuLabels();
    if (!g_vwAPI || g_vwAPI->m_engineCount == 0 || !g_vwAPI->m_engines)
        return;
    const std::uint32_t count = g_vwAPI->m_engineCount;
    auto* labels = new (std::nothrow) GpuLabelRecord[count];
    if (!labels)
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        labels[i].rect = g_vwAPI->m_engines[i].bounds;
        labels[i].label = CreateLabel(static_cast<int>(i), labels[i].rect);
    }
    g_gpuLabels = labels;
    g_gpuLabelCount = count;
}

void ReleaseGpuLabels()
{
    GpuLabelRecord* labels = g_gpuLabels;
    const std::uint32_t count = g_gpuLabelCount;
    // Emptied first, so that no handler running meanwhile reads a dying label.
    g_gpuLabels = nullptr;
    g_gpuLabelCount = 0;
    if (!labels)
        return;
    // Deleted outright, not at the next idle time: the close sequence blocks
    // in the wall's shutdown right after, and the windows must be gone then.
    for (std::uint32_t i = 0; i < count; ++i)
        delete labels[i].label;
    delete[] labels;
    FlushWindowRequests();
}

void ShowGpuLabelsMeeting(const RECT& area)
{
    for (std::uint32_t i = 0; g_gpuLabels && i < g_gpuLabelCount; ++i) {
        RECT common;
        wxFrame* label = g_gpuLabels[i].label;
        if (!label)
            continue;
        // A label informs; it must not take the focus from the window being
        // moved. Shown on every move, also when the toolkit has it shown
        // already: a window manager may have dropped it after it was last
        // hidden and shown again in a hurry.
        if (IntersectRect(&common, &area, &g_gpuLabels[i].rect))
            ShowOnScreenWithoutActivating(label);
        else
            label->Hide();
    }
}

void HideGpuLabels()
{
    for (std::uint32_t i = 0; g_gpuLabels && i < g_gpuLabelCount; ++i) {
        if (g_gpuLabels[i].label)
            g_gpuLabels[i].label->Hide();
    }
}
