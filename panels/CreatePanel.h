#pragma once
// The create-window panel's state and the way it opens one stream window; its
// handlers are methods of the main window (panels/CreatePanel.cpp).
#include <wx/gdicmn.h>

#include <cstdint>

#include "panels/CreatePanelRules.h"
#include "platform/Rect.h"

class StreamFrame;
class wxWindow;
struct CameraRecord;
struct DesktopRecord;

// The panel's dynamic-prescale toggle.
extern bool g_dynamicPrescale;

// Opens a stream window titled "Input <n>" as the panel does: constructs it
// with the frame rate, prescale and source region (0 and all-zero mean none
// and the whole input), lists it in g_frameList, shows it and attaches the
// region; with a camera record, the library is asked to attach that camera too.
StreamFrame* AddStreamWindow(std::uint32_t input, const wxPoint& position, const wxSize& size, std::int32_t frameRate,
                             const PrescaleSize& prescale, const RECT& region, const CameraRecord* camera = nullptr);

// What the create panel's form, easy or normal, asks of a new stream window.
struct StreamWindowForm {
    std::uint32_t input = 0;
    wxPoint position;
    wxSize size;
    std::int32_t frameRate = 0;
    PrescaleSize prescale{0, 0};
    RECT region{0, 0, 0, 0};
};
// Reads the form: the easy one puts a 400 x 300 window at the desktop's
// corner with the frame rate and picture size of its choices; the normal one
// the typed place, size and source region. False when no input is chosen, or
// when the normal form's window does not fit the desktop (the reason shown in
// an error box over parent).
bool ReadStreamWindowForm(bool easyMode, const DesktopRecord& desktop, wxWindow* parent, StreamWindowForm* form);

// Whether a window of the place and size fits the desktop; when not, the
// reason is shown in an error box over parent.
bool FitsDesktop(int left, int top, int width, int height, const DesktopRecord& desktop, wxWindow* parent);
