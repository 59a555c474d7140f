/*
 * Plain frames that vanish together at the first key or mouse button. The event table sends
 * button, motion, wheel, enter and leave events to OnMouse and characters to OnChar. AddChild
 * binds the same events on each child, so a label over the frame does not swallow them. Either
 * handler calls CloseIdentifyWindows, which empties g_engineList and asks each listed window to
 * close. The destructor removes a window that was closed another way.
 */
#include "IdentifyGPU.h"

#include "WindowLists.h"
#include "platform/gui/WindowCalls.h"

// clang-format off
wxBEGIN_EVENT_TABLE(tsIdentifyGPU, wxFrame)
    EVT_LEFT_DOWN(tsIdentifyGPU::OnMouse)
    EVT_LEFT_UP(tsIdentifyGPU::OnMouse)
    EVT_LEFT_DCLICK(tsIdentifyGPU::OnMouse)
    EVT_MIDDLE_DOWN(tsIdentifyGPU::OnMouse)
    EVT_MIDDLE_UP(tsIdentifyGPU::OnMouse)
    EVT_MIDDLE_DCLICK(tsIdentifyGPU::OnMouse)
    EVT_RIGHT_DOWN(tsIdentifyGPU::OnMouse)
    EVT_RIGHT_UP(tsIdentifyGPU::OnMouse)
    EVT_RIGHT_DCLICK(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX1_DOWN(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX1_UP(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX1_DCLICK(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX2_DOWN(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX2_UP(tsIdentifyGPU::OnMouse)
    EVT_MOUSE_AUX2_DCLICK(tsIdentifyGPU::OnMouse)
    EVT_MOTION(tsIdentifyGPU::OnMouse)
    EVT_ENTER_WINDOW(tsIdentifyGPU::OnMouse)
    EVT_LEAVE_WINDOW(tsIdentifyGPU::OnMouse)
    EVT_MOUSEWHEEL(tsIdentifyGPU::OnMouse)
    EVT_CHAR(tsIdentifyGPU::OnChar)
    EVT_SIZE(tsIdentifyGPU::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

tsIdentifyGPU::tsIdentifyGPU(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    PrepareFrame(this);
    // Its label takes no focus, so the keys must reach the window itself.
    TakeKeysInClientArea(this);
}

tsIdentifyGPU::~tsIdentifyGPU() { g_engineList.DeleteObject(this); }

bool tsIdentifyGPU::Show(bool show)
{
    // Opened from the main window, which keeps the keys for the next step.
    if (show)
        LeaveFocusOnNextShow(this);
    return wxFrame::Show(show);
}

void tsIdentifyGPU::AddChild(wxWindowBase* child)
{
    // The mouse events of the event table above.
    const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {
        wxEVT_LEFT_DOWN,     wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,  wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,   wxEVT_RIGHT_UP,     wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP,       wxEVT_AUX1_DCLICK,  wxEVT_AUX2_DOWN,    wxEVT_AUX2_UP,      wxEVT_AUX2_DCLICK,
        wxEVT_MOTION,        wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL,
    };
    // The base call adopts the child first; each binding then runs this frame's handler on the
    // child's events, with this frame as the handler object.
    wxFrame::AddChild(child);
    for (const auto& type : mouseEvents)
        child->Bind(type, &tsIdentifyGPU::OnMouse, this);
    child->Bind(wxEVT_CHAR, &tsIdentifyGPU::OnChar, this);
}

void tsIdentifyGPU::OnMouse(wxMouseEvent& event)
{
    // Any press, release or double click of the five buttons closes all of them. The release that
    // follows a closing press finds g_engineList empty, so it does nothing more. Motion, wheel,
    // enter and leave pass on.
    if (event.ButtonDown() || event.ButtonUp() || event.ButtonDClick()) {
        CloseIdentifyWindows();
        return;
    }
    event.Skip();
}

void tsIdentifyGPU::OnChar(wxKeyEvent&) { CloseIdentifyWindows(); }

void tsIdentifyGPU::OnSize(wxSizeEvent&) {}

void CloseIdentifyWindows()
{
    while (!g_engineList.IsEmpty()) {
        EngineList::compatibility_iterator first = g_engineList.GetFirst();
        tsIdentifyGPU* window = first->GetData();
        // The node goes before Close, so the loop ends even when a window vetoes. A destructor
        // running meanwhile finds nothing left to remove.
        g_engineList.DeleteNode(first);
        if (window)
            window->Close(false);
    }
}
