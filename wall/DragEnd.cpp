#include "DragEnd.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

// Checks the button while a drag lasts; stops at the release.
class LeftReleaseWatch : public wxTimer {
public:
    void Notify() override
    {
        if (LeftButtonHeld())
            return;
        Stop();
        wxWakeUpIdle();
    }
};

// Reads where the dragged window really stands (the server knows it even when
// the window manager says nothing) and hands it to the toolkit, which sends
// the move event when the place changed.
class MoveReport : public wxTimer {
public:
    void Follow(wxTopLevelWindow* window)
    {
        m_window = window;
        Report();
    }
    void Notify() override
    {
        Report();
        if (!m_window || !LeftButtonHeld()) {
            m_window = nullptr;
            Stop();
        }
    }

private:
    void Report()
    {
        wxTopLevelWindow* window = m_window;
        if (!window || !window->GetHandle())
            return;
        GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
        if (!gdkWindow)
            return;
        // The client area's place on the desktop, as a configure event gives it.
        int x = 0, y = 0;
        gdk_window_get_origin(gdkWindow, &x, &y);
        window->GTKConfigureEvent(x, y);
    }

    wxWeakRef<wxTopLevelWindow> m_window;
};

// Often enough that labels and translucency end with the drag to the eye.
constexpr int kPollMilliseconds = 25;

}  // namespace

bool LeftButtonHeld() { return wxGetMouseState().LeftIsDown(); }

void WakeIdleOnLeftRelease()
{
    // One watch for the one mouse; it lives as long as the program.
    static LeftReleaseWatch* watch = new LeftReleaseWatch;
    if (!watch->IsRunning())
        watch->Start(kPollMilliseconds);
}

void ReportMovesUntilLeftRelease(wxTopLevelWindow* window)
{
    static MoveReport* report = new MoveReport;
    if (!window)
        return;
    report->Follow(window);
    if (!report->IsRunning())
        report->Start(kPollMilliseconds);
}
