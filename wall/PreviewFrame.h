#pragma once
// A still picture of one input in an ordinary desktop window, taken from the
// binding's preview surface on request (F5 or its menu) and scaled to the
// window when painted. The window keeps its input's stream open through a
// window-less preview reference for as long as it exists.
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdint>

class PreviewFrame : public wxFrame {
public:
    PreviewFrame(std::uint32_t input, const wxPoint& position, const wxSize& size, long style);
    // A window the toolkit destroys without a close (at exit) leaves no stale entry.
    ~PreviewFrame() override;

    // Shows the window without taking the keyboard focus.
    bool Show(bool show = true) override;
    // Fetches the input's current picture from the preview surface and repaints;
    // a fetch that fails leaves the window black until one succeeds.
    void RefreshImage();
    // While the menu or one of its prompts is open the window is only hidden
    // and unlisted by a close; it is destroyed once they have returned, so that
    // no nested loop returns into a deleted window.
    bool Destroy() override;
    // The window's close has run: it is unlisted and no longer holds its reference.
    bool IsClosed() const { return m_closed; }

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);

    std::uint32_t m_input;
    wxImage m_image;  // 8-bit RGB, of the surface's size at its refresh
    bool m_imageValid;

    // Counts the menus and prompts open on the window (PreviewMenu).
    class BusyScope {
    public:
        explicit BusyScope(PreviewFrame& frame);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        PreviewFrame& m_frame;
    };

private:
    int m_busy = 0;
    bool m_closed = false;
    bool m_destroyWhenFree = false;

    wxDECLARE_EVENT_TABLE();
};
