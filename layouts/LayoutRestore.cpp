// The layout restore of the main window: it replaces the open stream windows
// by the windows of a layout file, in whichever form the file is written.
#include <wx/checkbox.h>
#include <wx/datetime.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "remote/FrameRates.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutGeometry.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace {

bool ShowWindowFlag()
{
    const wxCheckBox* box = FindControl<wxCheckBox>("ID_RESTORE_SHOW_WINDOW");
    return box && box->GetValue();
}

// The forms that carry cameras, apply their settings outside test mode only
// and create their windows under g_streamLock.
bool IsVersion21(LayoutForm form)
{
    return form == LayoutForm::V21 || form == LayoutForm::V21b || form == LayoutForm::V21c;
}

void CloseStreamWindows()
{
    while (!g_frameList.IsEmpty()) {
        StreamFrame* frame = g_frameList.GetFirst()->GetData();
        frame->Hide();
        frame->Close();
        // The window's own close handler takes it off the list; make sure a
        // window that did not still leaves, so the loop always ends.
        RemoveIfFirst(g_frameList, frame);
    }
}

void ApplyVersion20Settings(vwAPIClass& wall, int input, const LayoutWindowEntry& entry, bool show)
{
    wall.SetBrightness(input, entry.brightness);
    wall.SetContrast(input, entry.contrast);
    wall.SetSaturation(input, entry.saturation);
    wall.SetHue(input, entry.hue);
    wall.SetCrop(input, entry.cropLeft, entry.cropTop, entry.cropRight, entry.cropBottom);
    wall.SetInputPLLRate(input, entry.inputPllRate);
    wall.SetInputPhaseAdjust(input, entry.phaseAdjust);
    wall.SetCaptureOffsetX(input, entry.captureOffsetX);
    wall.SetCaptureOffsetY(input, entry.captureOffsetY);
    wall.SetFiltering(input, entry.filtering);
    // With the show-window flag checked nothing makes the streams visible
    // later, so the stream keeps the visibility its window was made with.
    wall.SetStreamVisible(input, show);
    wall.ApplyStream(input);
}

void ApplyVersion21Settings(vwAPIClass& wall, int input, const LayoutWindowEntry& entry)
{
    wall.SetBrightness(input, entry.brightness);
    wall.SetContrast(input, entry.contrast);
    wall.SetSaturation(input, entry.saturation);
    wall.SetHue(input, entry.hue);
    wall.SetCrop(input, entry.cropLeft, entry.cropTop, entry.cropRight, entry.cropBottom);
    wall.SetRotation(input, entry.rotation);
    wall.SetColorDecimation(input, entry.colorDecimation != 0);
    wall.SetFiltering(input, entry.filtering);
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
    const wxString title = wxString::Format("Input %d", input);

    StreamFrame* frame = nullptr;
    {
        std::unique_lock<std::mutex> lock(g_streamLock, std::defer_lock);
        if (version21)
            lock.lock();
        frame = new StreamFrame(nullptr, wxID_ANY, title, wxPoint(place.x, place.y), wxSize(place.width, place.height),
                                static_cast<std::uint32_t>(input), entry.decimation, entry.prescaleX, entry.prescaleY,
                                region.left, region.top, region.right, region.bottom, show);
        g_frameList.Append(frame);
    }

    if (form == LayoutForm::V20)
        ApplyVersion20Settings(wall, input, entry, show);
    else if (version21 && !g_testMode)
        ApplyVersion21Settings(wall, input, entry);

    frame->Show();
    wall.AttachWindow(input, frame->GetHWND(), region.left, region.top, region.right, region.bottom);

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

void tsFrame::RestoreLayout(const wxString& path)
{
    if (!g_vwAPI)
        return;
    vwAPIClass& wall = *g_vwAPI;
    const bool show = ShowWindowFlag();
    wxFile& log = GetFrameRates().LogFile();
    if (log.IsOpened())
        log.Write(wxString::Format("%s Loading layout %s\r\n", wxDateTime::Now().Format("%c"), path), wxConvUTF8);
    wall.ClearOutputBoardFrameBuffers();

    auto reader = std::make_unique<LayoutReader>(path.utf8_string());
    CloseStreamWindows();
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
            RefreshInputList(false);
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
