#pragma once
// The on-wall window of one input. The library renders the input into it; the
// window paints only the frame-rate overlay and the description, keeps the
// binding informed of where it stands, and is worked with mouse and keys.
#include <wx/frame.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

#include "platform/Rect.h"
#include "platform/WinTypes.h"

class StreamFrame : public wxFrame {
public:
    StreamFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                std::uint32_t input, std::int32_t frameRate, std::int32_t prescaleWidth, std::int32_t prescaleHeight,
                std::int32_t regionLeft, std::int32_t regionTop, std::int32_t regionRight, std::int32_t regionBottom,
                bool show);

    // Switches between the borderless and the bordered form.
    void ToggleBorder();
    // Shows the window without taking the keyboard focus.
    bool Show(bool show = true) override;
    // The X11 id of the window, the handle the library renders into and the
    // binding knows the window by; fixed for the window's whole life, also
    // across ToggleBorder. (wxWindow::GetHandle is the toolkit's GtkWidget.)
    HWND GetHWND() const;
    // The stream menu's "Advanced Options": the main window's advanced panel
    // for this window's input, with the input chosen in both create forms.
    void ShowAdvancedSettings();

    void OnPaint(wxPaintEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);

    std::int32_t m_bounceX;
    std::int32_t m_bounceY;
    bool m_pending;
    bool m_bordered;
    std::uint32_t m_input;
    std::int32_t m_frameRate;
    std::int32_t m_prescaleWidth;
    std::int32_t m_prescaleHeight;
    std::int32_t m_shownRendered;
    std::int32_t m_shownCaptured;
    long m_borderlessStyle;
    long m_borderedStyle;
    RECT m_panStart;
    std::int32_t m_panStartX;
    std::int32_t m_panStartY;

private:
    // A left press not yet a click nor a drag: true when the event is spent on it.
    bool FollowPress(const wxMouseEvent& event);
    // A plain left press: the pan starts from the window's current source rectangle.
    void StartPan(const wxPoint& position);
    void PanMove(int mouseX, int mouseY);
    void Zoom(int mouseX, int mouseY, int wheelRotation);
    void SetInformationToolTip();
    void KeyColourBackground();
    // Raises the window when it is shown, leaving the keyboard focus where it
    // is; a hidden window stays hidden.
    void RaiseIfShown();
    // The rectangle a key steps from: the last step asked for while the
    // window manager is still answering earlier ones, else where it stands.
    wxRect KeyStepBase();
    // A move or resize other than a key's step ends the run of steps.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    // The outer rectangle as the move handler and the idle handler report it:
    // right and bottom are x + width - 1 and y + height - 1.
    RECT OuterRectInclusive() const;

    // A Ctrl-drag started with the pan start values above set: only then may a
    // Ctrl-drag motion re-attach the window (StreamFrameInput.cpp).
    bool m_panning = false;
    // A left press without Ctrl waits to become a drag of the window: the move
    // begins only once the pointer has gone past the drag threshold with the
    // button held, from where the button went down (on the desktop). A click
    // stays a click, and the keys and double-click after it reach the window.
    bool m_dragPressed = false;
    wxPoint m_dragPress;
    // Where a run of key steps began, then each step asked for, until the
    // window stands at the last one. A configure event of an earlier step may
    // come after a later step was asked for: it must not take a step back.
    std::vector<wxRect> m_keySteps;
    bool m_keyStepping = false;
    // The pending bookkeeping comes from a move (perhaps a drag in progress),
    // not only from a resize.
    bool m_moved = false;

    wxDECLARE_EVENT_TABLE();
};
