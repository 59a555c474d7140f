#pragma once
// The GPU identify windows: plain coloured frames, one laid over each GPU
// output, listed in g_engineList, that close themselves and every sibling at
// the first key or mouse button on any of them.
#include <wx/frame.h>

class tsIdentifyGPU : public wxFrame {
public:
    tsIdentifyGPU(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                  const wxSize& size, long style);

    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    // Keeps the label at its fixed size: a frame would stretch its only child over itself.
    void OnSize(wxSizeEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

// Takes every identify window off g_engineList and asks it to close (it may
// veto; the toolkit's default handling destroys it, deferred).
void CloseIdentifyWindows();
