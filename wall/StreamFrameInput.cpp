// Mouse and keyboard handling of a stream window: caption drag, border toggle,
// context menu, pan (Ctrl-drag) and zoom (wheel) of the part of the input the
// window shows, one-pixel moves and resizes by key, and the information tool tip.
#include <wx/cursor.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DragEnd.h"
#include "PanZoom.h"
#include "StreamFrame.h"
#include "StreamMenuPopup.h"
#include "StreamToolTip.h"
#include "WallState.h"
#include "WindowLists.h"
#include "platform/gui/CaptionDrag.h"
#include "platform/gui/WindowCalls.h"
#include "wallapi/CameraRecordWipe.h"
#include "wallapi/vwAPIClass.h"

namespace {

// The binding takes input indexes as int; one past the int range is no input.
int IndexOf(std::uint32_t input)
{
    return input > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(input);
}

int Difference(int a, int b)
{
    const std::int64_t d = std::int64_t{a} - b;
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(d, std::numeric_limits<int>::min()),
                                                   std::numeric_limits<int>::max()));
}

void ToggleEveryBorder()
{
    // Walked over a copy: a toggle runs toolkit code, which may change the list.
    std::vector<StreamFrame*> frames;
    for (FrameList::compatibility_iterator node = g_frameList.GetFirst(); node; node = node->GetNext())
        frames.push_back(node->GetData());
    for (StreamFrame* frame : frames)
        frame->ToggleBorder();
}

}  // namespace

void StreamFrame::OnMouse(wxMouseEvent& event)
{
    if (!g_vwAPI)
        return;
    // Brings the hand back after the idle-cursor timer blanked it.
    SetCursor(wxCursor(wxCURSOR_HAND));

    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    const wxPoint position = event.GetPosition();

    if (m_dragPressed && FollowPress(event))
        return;

    if (event.LeftDown() && !ctrl) {
        m_panning = false;
        // Nothing asks for a move yet: a window manager that took the press
        // for a move would keep the keys and clicks that follow.
        m_dragPressed = true;
        m_dragPress = ClientToScreen(position);
        return;
    }
    if (event.LeftDClick()) {
        m_panning = false;
        if (ctrl && alt)
            ToggleEveryBorder();
        else
            ToggleBorder();
        return;
    }
    if (event.RightDown()) {
        m_panning = false;
        // The window may be gone when the menu returns: nothing may follow.
        ShowStreamMenu(*this, position);
        return;
    }
    if (event.LeftDown() && !alt) {
        StartPan(position);
        return;
    }
    if (ctrl && event.LeftIsDown() && !alt) {
        // Only a pan that really started moves: a Ctrl pressed after the button
        // went down, or a start on a window not attached, has no start to move from.
        if (m_panning)
            PanMove(position.x, position.y);
        if (event.LeftUp())
            m_panning = false;
        return;
    }
    m_panning = false;
    if (event.GetWheelRotation() != 0) {
        Zoom(position.x, position.y, event.GetWheelRotation());
        return;
    }
    if (event.Entering())
        g_vwAPI->GetStream(IndexOf(m_input));
    else if (event.Leaving())
        UnsetToolTip();
    else
        SetInformationToolTip();
}

bool StreamFrame::FollowPress(const wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOTION && event.LeftIsDown()) {
        if (!PastDragThreshold(this, m_dragPress, ClientToScreen(event.GetPosition())))
            return true;
        m_dragPressed = false;
        // From the press point: the window keeps its place under the
        // pointer, as if its caption had been grabbed there.
        StartCaptionDrag(this, m_dragPress);
        // A window manager that takes the drag over may report no move until it ends.
        if (WindowManagerRuns())
            ReportMovesUntilLeftRelease(this);
        return true;
    }
    // Released (or pressed anew) before the pointer went far: a click.
    if (!event.LeftIsDown() || event.LeftUp() || event.ButtonDown() || event.ButtonDClick())
        m_dragPressed = false;
    return false;
}

void StreamFrame::StartPan(const wxPoint& position)
{
    m_panStartX = position.x;
    m_panStartY = position.y;
    const int index = IndexOf(m_input);
    m_panning = g_vwAPI->GetWindowCrop(index, GetHWND(), &m_panStart);
    if (m_panning) {
        const StreamRecord record = g_vwAPI->GetStreamRecord(index);
        m_panStart = PanStartRect(m_panStart, record.width, record.height);
    }
}

void StreamFrame::PanMove(int mouseX, int mouseY)
{
    const int index = IndexOf(m_input);
    const StreamRecord record = g_vwAPI->GetStreamRecord(index);
    const wxSize outer = GetSize();
    // Always from the start values: the pan is absolute, not cumulative.
    PanRequest pan;
    pan.start = m_panStart;
    pan.outerWidth = outer.x;
    pan.outerHeight = outer.y;
    pan.deltaX = Difference(mouseX, m_panStartX);
    pan.deltaY = Difference(mouseY, m_panStartY);
    pan.rotation = g_vwAPI->GetRotation(index);
    const std::optional<RECT> r = PanSourceRect(pan, record.width, record.height);
    if (r)
        g_vwAPI->AttachWindow(index, GetHWND(), r->left, r->top, r->right, r->bottom);
}

void StreamFrame::Zoom(int mouseX, int mouseY, int wheelRotation)
{
    const int index = IndexOf(m_input);
    const HWND handle = GetHWND();
    RECT current;
    if (!g_vwAPI->GetWindowCrop(index, handle, &current))
        return;
    const StreamRecord record = g_vwAPI->GetStreamRecord(index);
    const wxSize outer = GetSize();
    ZoomRequest zoom;
    zoom.current = current;
    zoom.inputCrop = record.crop;
    zoom.cropOn = (record.settings & SETTING_CROP) != 0;
    zoom.outerWidth = outer.x;
    zoom.outerHeight = outer.y;
    zoom.mouseX = mouseX;
    zoom.mouseY = mouseY;
    zoom.rotation = g_vwAPI->GetRotation(index);
    zoom.wheelRotation = wheelRotation;
    const std::optional<RECT> r = ZoomSourceRect(zoom, record.width, record.height);
    if (r)
        g_vwAPI->AttachWindow(index, handle, r->left, r->top, r->right, r->bottom);
}

void StreamFrame::SetInformationToolTip()
{
    const int index = IndexOf(m_input);
    StreamToolTipData data;
    data.input = m_input;
    data.attached = g_vwAPI->GetWindowCrop(index, GetHWND(), &data.region);
    data.record = g_vwAPI->GetStreamRecord(index);
    const wxSize outer = GetSize();
    data.outerWidth = outer.x;
    data.outerHeight = outer.y;
    // Both copies of the camera record held its password: wiped on the way out.
    CameraRecord camera = g_vwAPI->GetCameraRecord(index);
    const CameraRecordWipe wipeRead(camera);
    data.camera = camera;
    const CameraRecordWipe wipeTipData(data.camera);

    const std::string text = BuildStreamToolTip(data, g_manufacturerName);
    if (text.empty()) {
        UnsetToolTip();
        return;
    }
    const wxString tip = wxString::FromUTF8(text);
    // Motion events come many a second: a tip that has not changed is left alone.
    if (!GetToolTip() || GetToolTipText() != tip)
        SetToolTip(tip);
}

void StreamFrame::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_RETURN && code != WXK_LEFT && code != WXK_UP && code != WXK_RIGHT && code != WXK_DOWN) {
        event.Skip();
        return;
    }
    const wxRect base = KeyStepBase();
    int x = base.x;
    int y = base.y;
    int w = base.width;
    int h = base.height;
    const bool resize = event.ControlDown() || event.AltDown() || event.ShiftDown();
    switch (code) {
    case WXK_RETURN: ToggleBorder(); break;
    case WXK_LEFT:
        if (resize)
            --w;
        else
            --x;
        break;
    case WXK_UP:
        if (resize)
            --h;
        else
            --y;
        break;
    case WXK_RIGHT:
        if (resize)
            ++w;
        else
            ++x;
        break;
    case WXK_DOWN:
        if (resize)
            ++h;
        else
            ++y;
        break;
    }
    // A window keeps at least one pixel; a size of 0 (or the -1 that means
    // "best size" to the toolkit) would not be a window the wall can show.
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The outer rectangle as read (after Enter: as it was before the border
    // changed). -1 is a real position here, not "keep the current one".
    m_keyStepping = true;
    SetSize(x, y, w, h, wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
    m_keyStepping = false;
    m_keySteps.push_back(wxRect(x, y, w, h));
    // A window manager tells the new form's frame only once it has shown the
    // window: the rectangle holds then too.
    if (code == WXK_RETURN)
        KeepOuterRectWhenFramed(this);
}

wxRect StreamFrame::KeyStepBase()
{
    const wxRect now = GetRect();
    if (!m_keySteps.empty() && now != m_keySteps.back()) {
        if (std::find(m_keySteps.begin(), m_keySteps.end(), now) != m_keySteps.end())
            return m_keySteps.back();  // an earlier step's answer
        m_keySteps.clear();            // moved by something else since
    }
    // A run of steps the window manager never answers in full stays short.
    constexpr std::size_t kMostSteps = 64;
    if (m_keySteps.size() >= kMostSteps)
        m_keySteps.erase(m_keySteps.begin(), m_keySteps.end() - 1);
    if (m_keySteps.empty())
        m_keySteps.push_back(now);
    return now;
}

void StreamFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    if (!m_keyStepping)
        m_keySteps.clear();
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
}
