#pragma once
// The program's own event types, numbered from the toolkit's first event
// number plus 5400, and the event that carries an input index.
#include <wx/event.h>

#include <cstdint>

const wxEventType tsEVT_BASE = wxEVT_FIRST + 5400;
const wxEventType tsEVT_LOAD_LAYOUT = tsEVT_BASE + 1;          // processed at once
const wxEventType tsEVT_TEST_MOVE = tsEVT_BASE + 2;            // sent and handled by nobody
const wxEventType tsEVT_STREAMS_CHANGED = tsEVT_BASE + 3;      // queued by the streams-changed thread
const wxEventType tsEVT_CALIBRATION_CHANGED = tsEVT_BASE + 4;  // a wxInputEvent, queued
const wxEventType tsEVT_COLOR_CHANGED = tsEVT_BASE + 5;        // a wxInputEvent, queued

// An event about one input (its index in the binding's stream table).
class wxInputEvent : public wxEvent {
public:
    explicit wxInputEvent(wxEventType type = wxEVT_NULL) : wxEvent(0, type), m_input(0) {}
    wxEvent* Clone() const override { return new wxInputEvent(*this); }

    std::int32_t m_input;
};

typedef void (wxEvtHandler::*wxInputEventFunction)(wxInputEvent&);
#define wxInputEventHandler(func) wxEVENT_HANDLER_CAST(wxInputEventFunction, func)
// Binds an input event type for any window id in a static event table.
#define EVT_INPUT_EVENT(type, func) wx__DECLARE_EVT0(type, wxInputEventHandler(func))
