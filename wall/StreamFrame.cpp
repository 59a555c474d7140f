// The stream window: construction, painting, the bookkeeping after moves and
// resizes, the border toggle and the close. Mouse and keys: StreamFrameInput.cpp.
#include "StreamFrame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include "DragEnd.h"
#include "GpuLabels.h"
#include "WallState.h"
#include "WindowLists.h"
#include "platform/gui/WindowCalls.h"
#include "wallapi/vwAPIClass.h"

// clang-format off
wxBEGIN_EVENT_TABLE(StreamFrame, wxFrame)
    EVT_PAINT(StreamFrame::OnPaint)
    EVT_SYS_COLOUR_CHANGED(StreamFrame::OnSysColourChanged)
    EVT_CLOSE(StreamFrame::OnClose)
    EVT_LEFT_DOWN(StreamFrame::OnMouse)
    EVT_LEFT_UP(StreamFrame::OnMouse)
    EVT_LEFT_DCLICK(StreamFrame::OnMouse)
    EVT_MIDDLE_DOWN(StreamFrame::OnMouse)
    EVT_MIDDLE_UP(StreamFrame::OnMouse)
    EVT_MIDDLE_DCLICK(StreamFrame::OnMouse)
    EVT_RIGHT_DOWN(StreamFrame::OnMouse)
    EVT_RIGHT_UP(StreamFrame::OnMouse)
    EVT_RIGHT_DCLICK(StreamFrame::OnMouse)
    EVT_MOUSE_AUX1_DOWN(StreamFrame::OnMouse)
    EVT_MOUSE_AUX1_UP(StreamFrame::OnMouse)
    EVT_MOUSE_AUX1_DCLICK(StreamFrame::OnMouse)
    EVT_MOUSE_AUX2_DOWN(StreamFrame::OnMouse)
    EVT_MOUSE_AUX2_UP(StreamFrame::OnMouse)
    EVT_MOUSE_AUX2_DCLICK(StreamFrame::OnMouse)
    EVT_MOTION(StreamFrame::OnMouse)
    EVT_LEAVE_WINDOW(StreamFrame::OnMouse)
    EVT_ENTER_WINDOW(StreamFrame::OnMouse)
    EVT_MOUSEWHEEL(StreamFrame::OnMouse)
    EVT_CHAR(StreamFrame::OnChar)
    EVT_MOVE(StreamFrame::OnMove)
    EVT_SIZE(StreamFrame::OnSize)
    EVT_IDLE(StreamFrame::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

bool OverlayActive() { return g_vwAPI && g_vwAPI->GetOverlayDepth() != 0; }

}  // namespace

StreamFrame::StreamFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, std::uint32_t input, std::int32_t frameRate, std::int32_t prescaleWidth,
                         std::int32_t prescaleHeight, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool show)
    : m_bounceX(5),
      m_bounceY(5),
      m_pending(false),
      m_bordered(false),
      m_input(input),
      m_frameRate(frameRate),
      m_prescaleWidth(prescaleWidth),
      m_prescaleHeight(prescaleHeight),
      m_shownRendered(0),
      m_shownCaptured(0),
      m_borderlessStyle(0),
      m_borderedStyle(0),
      m_panStart(RECT{0, 0, 0, 0}),
      m_panStartX(0),
      m_panStartY(0)
{
    // Borderless, no task-bar button; floating over a parent when it has one.
    m_borderlessStyle = wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR;
    if (parent)
        m_borderlessStyle |= wxFRAME_FLOAT_ON_PARENT;
    // Idle events reach only the windows that ask for them (see StartApplication).
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    Create(parent, id, title, position, size, m_borderlessStyle, "frame");
    PrepareFrame(this);
    // Its place is the binding's bookkeeping and the base of its key steps.
    FollowPlaceWhenMapped(this);
    TakeKeysInClientArea(this);
    // The default frame style without the minimise box and the task-bar button.
    m_borderedStyle = wxCAPTION | wxCLIP_CHILDREN | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                      wxFRAME_NO_TASKBAR;
    // The window icon is the program's, installed once for every window at
    // start-up (InstallAppIcon): nothing to load per window.
    // Every creator runs while the binding is present; without one the window
    // asks nothing of it.
    if (g_vwAPI) {
        const int index = static_cast<int>(m_input);
        g_vwAPI->SetStreamVisible(index, show);
        // Test and cycle windows cover the whole wall from the start.
        if (g_testMode || g_cycleMode)
            g_vwAPI->UpdateOutputBounds(index, 0, 0, g_vwAPI->m_desktop.width, g_vwAPI->m_desktop.height);

        // An index outside the table reads as an all-zero record.
        const StreamRecord record = g_vwAPI->GetStreamRecord(index);
        // Frame rate: asking for the source rate leaves another window's decimation in
        // place; asking for 0 clears it.
        const std::int32_t rate = m_frameRate;
        if (!(rate == 0 && record.decimation == record.sourceRate) && rate != record.sourceRate)
            g_vwAPI->SetDecimation(index, rate);
        // Prescale: half a size (one side 0) changes nothing.
        const std::int32_t width = m_prescaleWidth;
        const std::int32_t height = m_prescaleHeight;
        if (width != 0 && height != 0) {
            if (width != record.prescaleWidth || height != record.prescaleHeight)
                g_vwAPI->SetPrescale(index, width, height);
        } else if (width == 0 && height == 0) {
            if (record.prescaleWidth != 0 || record.prescaleHeight != 0)
                g_vwAPI->ClearPrescale(index);
        }
    }

    // The library's overlay shows through the key colour.
    KeyColourBackground();
    SetCursor(wxCursor(wxCURSOR_HAND));
}

HWND StreamFrame::GetHWND() const { return GetWindowHandle(const_cast<StreamFrame*>(this)); }

void StreamFrame::KeyColourBackground()
{
    SetBackgroundColour(wxColour(g_keyColorRed, g_keyColorGreen, g_keyColorBlue));
}

bool StreamFrame::Show(bool show)
{
    // The program shows its windows on the wall while the operator works in
    // the main window: the keys stay there.
    if (show)
        LeaveFocusOnNextShow(this);
    return wxFrame::Show(show);
}

void StreamFrame::RaiseIfShown()
{
    // Moves and sizes come after the step that made them has raised the main
    // window: the keys stay where they are.
    RaiseShownWindowWithoutFocus(this);
    // Raised, it stays below the stay-on-top main window.
    KeepBelowStayOnTopWindows(this);
}

RECT StreamFrame::OuterRectInclusive() const
{
    const wxRect outer = GetRect();
    return RECT{outer.x, outer.y, outer.x + outer.width - 1, outer.y + outer.height - 1};
}

void StreamFrame::OnPaint(wxPaintEvent& event)
{
    const bool rates = g_vwAPI && (m_shownRendered != 0 || m_shownCaptured != 0);
    const bool description = g_vwAPI && g_showRates;
    // With nothing of its own to draw, the window clears itself on an overlay desktop.
    const bool clear = g_vwAPI && !rates && !description && OverlayActive();
    if (!rates && !description && !clear) {
        // Nothing to draw (the usual case): no device context, which would
        // set itself up from the window's font and colours on every paint.
        // The toolkit's own handling of the event has already filled the
        // background with the window's colour.
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    if (rates) {
        if (g_frameImage.IsOk())
            dc.DrawBitmap(wxBitmap(g_frameImage), 0, 0, false);
        const wxString text = wxString::Format("%2d %2d", m_shownRendered, m_shownCaptured);
        dc.SetFont(wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        // The black copy below the white one is its shadow.
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 7, 2);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, 5, 0);
    }
    if (description) {
        const char* text = g_vwAPI->GetStreamDescription(static_cast<int>(m_input));
        dc.SetFont(wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxColour(52, 243, 21));
        dc.DrawText(wxString::FromUTF8(text ? text : ""), 83, 4);
    }
    if (clear) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
}

void StreamFrame::OnSysColourChanged(wxSysColourChangedEvent&) { KeyColourBackground(); }

void StreamFrame::OnMove(wxMoveEvent&)
{
    // Test windows are moved by the test itself: no labels, no bookkeeping.
    if (!g_vwAPI || g_testMode)
        return;
    m_pending = true;
    m_moved = true;
    // Black while moving: the overlay behind the key colour would lag behind.
    if (OverlayActive()) {
        SetBackgroundColour(*wxBLACK);
        Refresh(true);
    }
    ShowGpuLabelsMeeting(OuterRectInclusive());
    RaiseIfShown();
}

void StreamFrame::OnSize(wxSizeEvent&)
{
    if (!g_vwAPI)
        return;
    m_pending = true;
    if (OverlayActive()) {
        SetBackgroundColour(*wxBLACK);
        Refresh(true);
    }
    RaiseIfShown();
}

void StreamFrame::OnIdle(wxIdleEvent&)
{
    // Idle events still come after the close sequence withdrew the binding.
    if (!m_pending || !g_vwAPI)
        return;
    // A window being dragged is not at rest yet: its labels stay up until the
    // button is released. Only a move can be a drag: the button is asked for
    // (a round trip to the X server) only then, not for every new window.
    if (m_moved && LeftButtonHeld()) {
        WakeIdleOnLeftRelease();
        return;
    }
    const int index = static_cast<int>(m_input);
    const RECT outer = OuterRectInclusive();
    g_vwAPI->UpdateOutputBounds(index, outer.left, outer.top, outer.right, outer.bottom);
    HideGpuLabels();
    // Only the borderless form counts for the largest-window size.
    if (!m_bordered)
        g_vwAPI->NotifyWindowResized(index, GetHWND());
    m_pending = false;
    m_moved = false;
    // The key colour returns, and with it the overlay, once the window rests.
    if (OverlayActive()) {
        KeyColourBackground();
        wxMilliSleep(16);
        Refresh(true);
    }
}

void StreamFrame::ToggleBorder()
{
    // The window the operator works with keeps the keys in its new form.
    const bool focused = HasKeyboardFocus(this);
    Hide();
    m_bordered = !m_bordered;
    ApplyFrameStyle(this, m_bordered ? m_borderedStyle : m_borderlessStyle);
    if (!focused) {
        Show();
        return;
    }
    // Shown as the toolkit shows a window (a window manager focuses it), and
    // focused: without a window manager the focus went to the desktop with
    // the hidden window.
    wxFrame::Show();
    RaiseShownWindow(this);
}

void StreamFrame::OnClose(wxCloseEvent&)
{
    // A window already closed waits for its deferred destruction: it must not
    // detach a second time (that could close a stream that another window reopened).
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(this))
        return;
    // Every close request is accepted.
    m_pending = false;
    Hide();
    if (g_vwAPI)
        g_vwAPI->DetachWindow(static_cast<int>(m_input), GetHWND());
    // The closer may have taken the window off the list already.
    g_frameList.DeleteObject(this);
    Destroy();
}
