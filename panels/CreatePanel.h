#pragma once
// The create-window panel's state and the way it opens one stream window; its
// handlers are methods of the main window (panels/CreatePanel.cpp).
#include <wx/gdicmn.h>

#include <cstdint>

#include "panels/CreatePanelRules.h"
#include "platform/Rect.h"

class StreamFrame;
struct CameraRecord;

// The panel's dynamic-prescale toggle.
extern bool g_dynamicPrescale;

// Opens a stream window titled "Input <n>" as the panel does: constructs it
// with the frame rate, prescale and source region (0 and all-zero mean none
// and the whole input), lists it in g_frameList, shows it and attaches the
// region; with a camera record, the library is asked to attach that camera too.
StreamFrame* AddStreamWindow(std::uint32_t input, const wxPoint& position, const wxSize& size, std::int32_t frameRate,
                             const PrescaleSize& prescale, const RECT& region, const CameraRecord* camera = nullptr);
