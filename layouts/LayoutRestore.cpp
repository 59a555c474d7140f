#include "layouts/LayoutRestore.h"

#include <wx/datetime.h>
#include <wx/file.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "layouts/LayoutFile.h"
#include "layouts/LayoutGeometry.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace {

// The forms that carry cameras, apply their settings outside test mode only
// and create their windows under g_streamLock.
bool IsVersion21(LayoutForm form)
{
    return form == LayoutForm::V21 || form == LayoutForm::V21b || form == LayoutForm::V21c;
}

// Applies the picture settings the form carries to the input, in the form's
// order: the colours and the crop, then 2.0's calibration or the newer forms'
// rotation and colour decimation, then the filtering. A header-less file
// carries none; the newer forms keep the input's settings in test mode.
void ApplySettings(vwAPIClass& wall, LayoutForm form, int input, const LayoutWindowEntry& entry, bool show)
{
    const bool version20 = form == LayoutForm::V20;
    if (form == LayoutForm::Headerless || (!version20 && g_testMode))
        return;
    wall.SetBrightness(input, entry.brightness);
    wall.SetContrast(input, entry.contrast);
    wall.SetSaturation(input, entry.saturation);
    wall.SetHue(input, entry.hue);
    wall.SetCrop(input, entry.cropLeft, entry.cropTop, entry.cropRight, entry.cropBottom);
    if (version20) {
        wall.SetInputPLLRate(input, entry.inputPllRate);
        wall.SetInputPhaseAdjust(input, entry.phaseAdjust);
        wall.SetCaptureOffsetX(input, entry.captureOffsetX);
        wall.SetCaptureOffsetY(input, entry.captureOffsetY);
    } else {
        wall.SetRotation(input, entry.rotation);
        wall.SetColorDecimation(input, entry.colorDecimation);
    }
    wall.SetFiltering(input, entry.filtering);
    // With the show-window flag checked nothing makes the streams visible
    // later, so a 2.0 stream keeps the visibility its window was made with.
    if (version20)
        wall.SetStreamVisible(input, show);
    wall.ApplyStream(input);
}

// The move test's random bounce steps: r3 and r4 decide whether r1 and r2 set them.
void DrawBounceSteps(StreamFrame& frame)
{
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    const int r4 = std::rand();
    if (r3 % 2 == 0)
        frame.m_bounceX = -(1 + r1 % 3);
    if (r4 % 2 == 0)
        frame.m_bounceY = -(1 + r2 % 3);
}

// Opens, sets up and attaches the window of one valid entry.
void RestoreWindow(vwAPIClass& wall, LayoutForm form, const LayoutWindowEntry& entry, bool show)
{
    const int input = entry.streamId;
    const bool version21 = IsVersion21(form);
    const bool withRegion = form == LayoutForm::V21c;
    const RECT region =
        withRegion ? RECT{entry.regionLeft, entry.regionTop, entry.regionRight, entry.regionBottom} : RECT{0, 0, 0, 0};
    const WindowPlace place = ClampWindowPlace(entry.xPos, entry.yPos, entry.width, entry.height);

    StreamWindowSpec spec;
    spec.input = input;
    spec.position = wxPoint(place.x, place.y);
    spec.size = wxSize(place.width, place.height);
    spec.frameRate = entry.decimation;
    spec.prescale = PrescaleSize{entry.prescaleX, entry.prescaleY};
    spec.region = region;
    spec.visible = show;
    StreamFrame* frame = CreateStreamWindow(spec, version21);

    ApplySettings(wall, form, input, entry, show);

    ShowAndAttachStreamWindow(*frame, spec);

    if (g_testMode)
        g_showRates = true;
    if (g_testMove)
        DrawBounceSteps(*frame);

    // A form's no-description text leaves the input's description as it is;
    // a header-less file has none, which empties it.
    if (form == LayoutForm::Headerless)
        wall.SetStreamDescription(input, "");
    else if (entry.hasDescription)
        wall.SetStreamDescription(input, entry.description.c_str());
}

}  // namespace

void RestoreLayoutFile(const std::string& path, bool show, wxFile& log,
                       const std::function<void(bool keepDetection)>& refreshInputList)
{
    if (!g_vwAPI)
        return;
    vwAPIClass& wall = *g_vwAPI;
    if (log.IsOpened()) {
        // The path as its bytes are: a name that is not UTF-8 is logged too.
        const std::string line = wxDateTime::Now().Format("%c").utf8_string() + " Loading layout " + path + "\r\n";
        log.Write(line.data(), line.size());
    }
    wall.ClearOutputBoardFrameBuffers();

    auto reader = std::make_unique<LayoutReader>(path);
    CloseAllStreamWindows();
    const bool opened = reader->IsOpen();
    const unsigned inputs = wall.GetStreamCount();

    if (opened) {
        for (unsigned i = 0; i < inputs; ++i)
            wall.SetStreamDescription(static_cast<int>(i), "");
        if (!show)
            wall.BeginCodeSection(0);
        const LayoutForm form = reader->Form();
        const bool version21 = IsVersion21(form);
        LayoutWindowEntry entry;
        while (reader->Next(entry)) {
            const bool validInput = entry.streamId >= 0 && static_cast<unsigned>(entry.streamId) < inputs;
            if (validInput && !(version21 && entry.cameraWindow))
                RestoreWindow(wall, form, entry, show);
            entry = LayoutWindowEntry();
        }
        if (version21) {
            for (unsigned i = 0; i < inputs; ++i)
                wall.GetStream(static_cast<int>(i));
            if (refreshInputList)
                refreshInputList(false);
        }
    }
    reader.reset();

    if (!show)
        for (unsigned i = 0; i < inputs; ++i) {
            wall.SetStreamVisible(static_cast<int>(i), true);
            if (wall.HasWindows(static_cast<int>(i)))
                wall.ApplyStream(static_cast<int>(i));
        }
    if (opened && !show)
        wall.EndCodeSection(0);
}
