#pragma once
// The context menu of a stream window: the advanced settings of its input, a
// still of the input saved and opened, and an IP decoder's own information
// with the camera panel. The window may be closed while the menu or one of
// its message boxes is open (remote clients, timers, the tray's exit): the
// menu then does nothing.
#include <wx/menu.h>
#include <wx/weakref.h>

#include "StreamFrame.h"

enum {
    STREAMMENU_ADVANCED = 0,
    STREAMMENU_CAPTURE = 1,
    STREAMMENU_IP_DECODER = 2,
};

class StreamMenu : public wxMenu {
public:
    explicit StreamMenu(StreamFrame* owner);

    // Appends the items for the owner's input: the decoder item only for a
    // ready IP input.
    void AppendItems();

    void OnAdvancedOptions(wxCommandEvent& event);
    void OnCaptureImage(wxCommandEvent& event);
    void OnIPDecoderConfiguration(wxCommandEvent& event);

private:
    // The owner while it is open; null once it is gone or on its way out.
    StreamFrame* Owner() const;

    wxWeakRef<StreamFrame> m_owner;

    wxDECLARE_EVENT_TABLE();
};

// Pops the menu up at a client position of the window; returns once it has
// closed, the chosen command having run. The window may be gone by then.
void PopupStreamMenu(StreamFrame& frame, const wxPoint& position);
