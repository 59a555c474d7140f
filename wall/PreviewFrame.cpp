// The preview window: construction with its preview reference, the fetch of
// the picture, painting, F5, the right press that opens its menu, and the close.
#include "PreviewFrame.h"

#include <wx/app.h>
#include <wx/dcclient.h>

#include <cstddef>
#include <vector>

#include "PreviewMenu.h"
#include "PreviewSide.h"
#include "WindowLists.h"
#include "platform/gui/WindowCalls.h"
#include "wallapi/vwAPIClass.h"

// clang-format off
wxBEGIN_EVENT_TABLE(PreviewFrame, wxFrame)
    EVT_PAINT(PreviewFrame::OnPaint)
    EVT_ERASE_BACKGROUND(PreviewFrame::OnEraseBackground)
    EVT_CLOSE(PreviewFrame::OnClose)
    EVT_SIZE(PreviewFrame::OnSize)
    EVT_CHAR(PreviewFrame::OnChar)
    EVT_MOUSE_EVENTS(PreviewFrame::OnMouse)
wxEND_EVENT_TABLE()
// clang-format on

PreviewFrame::PreviewFrame(std::uint32_t input, const wxPoint& position, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, wxString::Format("Preview on Input %u", input), position, size, style, "frame"),
      m_input(input),
      m_imageValid(false)
{
    PrepareFrame(this);
    // F5 must reach the window although it has no child to hold the focus.
    TakeKeysInClientArea(this);
    if (g_vwAPI) {
        const wxRect outer = GetRect();
        // The outer rectangle is passed with inclusive right and bottom: a frame at (100, 50) of
        // 320 x 240 attaches as (100, 50, 419, 289). OnClose detaches the same input.
        g_vwAPI->AttachWindow(static_cast<int>(m_input), 0, outer.x, outer.y, outer.x + outer.width - 1,
                              outer.y + outer.height - 1);
    }
    RefreshImage();
}

PreviewFrame::~PreviewFrame() { g_previewFrameList.DeleteObject(this); }

bool PreviewFrame::Show(bool show)
{
    // Opened from the main window, which keeps the keys for the next step.
    if (show)
        LeaveFocusOnNextShow(this);
    return wxFrame::Show(show);
}

void PreviewFrame::RefreshImage()
{
    // Cleared first, so each failed fetch below leaves the window painting black rather than an
    // older picture.
    m_imageValid = false;
    const int index = static_cast<int>(m_input);
    if (g_vwAPI) {
        const std::int32_t width = g_vwAPI->m_previewWidth;
        const std::int32_t height = g_vwAPI->m_previewHeight;
        // A surface of a size we would never ask for is not trusted with an allocation.
        const bool sane = width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= kMaxPreviewSide &&
                          static_cast<std::uint32_t>(height) <= kMaxPreviewSide;
        const std::int64_t bytes = sane ? static_cast<std::int64_t>(width) * height * 4 : 0;
        // Called with no buffer, its result is taken as the surface's size in bytes. The picture
        // is read only when that equals width * height * 4, e.g. 921600 for 640 x 360.
        const int count = g_vwAPI->LockPreviewSurface(index, nullptr, 0);
        if (sane && count > 0 && static_cast<std::int64_t>(count) == bytes) {
            std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
            if (g_vwAPI->LockPreviewSurface(index, buffer.data(), buffer.size())) {
                m_image.Create(width, height, false);
                unsigned char* rgb = m_image.GetData();
                const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
                for (std::size_t p = 0; p < pixels; ++p) {
                    // Four source bytes per pixel, taken as blue, green, red and a fourth that is
                    // dropped, become the image's three bytes red, green, blue.
                    rgb[3 * p] = buffer[4 * p + 2];
                    rgb[3 * p + 1] = buffer[4 * p + 1];
                    rgb[3 * p + 2] = buffer[4 * p];
                }
                g_vwAPI->UnlockPreviewSurface(index);
                m_imageValid = true;
            }
        }
    }
    // Repaints without erasing, whether or not the fetch succeeded.
    Refresh(false);
}

void PreviewFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    // The picture is stretched to the client area on every paint. A zero-sized client or no
    // picture falls back to clearing black.
    if (m_imageValid && m_image.IsOk() && client.x >= 1 && client.y >= 1) {
        dc.DrawBitmap(wxBitmap(m_image.Scale(client.x, client.y, wxIMAGE_QUALITY_NORMAL)), 0, 0, false);
        return;
    }
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.Clear();
}

// Left empty: OnPaint covers the whole client area either way.
void PreviewFrame::OnEraseBackground(wxEraseEvent&) {}

void PreviewFrame::OnSize(wxSizeEvent&)
{
    if (g_vwAPI)
        Refresh(false);
}

void PreviewFrame::OnChar(wxKeyEvent& event)
{
    // Only a plain F5 refreshes; with any modifier the key goes on to other handling.
    if (event.GetKeyCode() == WXK_F5 && !event.ControlDown() && !event.ShiftDown() && !event.AltDown() &&
        !event.MetaDown()) {
        RefreshImage();
        return;
    }
    event.Skip();
}

void PreviewFrame::OnMouse(wxMouseEvent& event)
{
    if (!event.RightDown() || !g_vwAPI || m_closed) {
        event.Skip();
        return;
    }
    {
        // The busy count holds while the menu's modal loop runs, so a close chosen from the menu
        // only hides the window. The inner block destroys the menu before the scope ends and the
        // frame goes.
        BusyScope busy(*this);
        PreviewMenu menu(this);
        PopupMenu(&menu, event.GetPosition());
    }
}

void PreviewFrame::OnClose(wxCloseEvent&)
{
    // A second close (the close sequence's after a close box) must not drop
    // another window's reference.
    if (m_closed)
        return;
    // Set before the detach, so a close that arrives during the rest returns at once.
    m_closed = true;
    g_previewFrameList.DeleteObject(this);
    if (g_vwAPI)
        g_vwAPI->DetachWindow(static_cast<int>(m_input), 0);
    Hide();
    Destroy();
}

bool PreviewFrame::Destroy()
{
    // While a BusyScope is open, the frame is only hidden and marked; the last scope to end
    // destroys it.
    if (m_busy > 0) {
        Hide();
        m_destroyWhenFree = true;
        return true;
    }
    return wxFrame::Destroy();
}

PreviewFrame::BusyScope::BusyScope(PreviewFrame& frame) : m_frame(frame) { ++m_frame.m_busy; }

PreviewFrame::BusyScope::~BusyScope()
{
    // The flag is cleared first, so the deferred destroy runs once.
    if (--m_frame.m_busy == 0 && m_frame.m_destroyWhenFree) {
        m_frame.m_destroyWhenFree = false;
        m_frame.wxFrame::Destroy();
    }
}
