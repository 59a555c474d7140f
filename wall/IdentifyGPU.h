#pragma once
// The GPU identify windows: plain coloured frames, one laid over each GPU
// output, listed in g_engineList, that close themselves and every sibling at
// the first key or mouse button on any of them.
#include <wx/frame.h>

class tsIdentifyGPU : public wxFrame {
public:
    tsIdentifyGPU(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                  long style);
    // Leaves g_engineList when something else closed it (a window manager's
    // close request, Alt+F4), so that the list never holds a destroyed window.
    ~tsIdentifyGPU() override;
    // Shows the window without taking the keyboard focus.
    bool Show(bool show = true) override;

    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    // Keeps the label at its size: a frame would stretch its only child over itself.
    void OnSize(wxSizeEvent& event);

    // A child (the label) passes its keys and mouse events to the window's
    // handlers: the toolkit gives a click over a child to the child alone.
    void AddChild(wxWindowBase* child) override;

private:
    wxDECLARE_EVENT_TABLE();
};

// Takes every identify window off g_engineList and asks it to close (it may
// veto; the toolkit's default handling destroys it, deferred).
void CloseIdentifyWindows();
