#pragma once
// An X server of a test's own: a virtual display (Xvfb) on a free display
// number, for tests that send real keys and clicks through the X server. On the
// shared display those would reach whatever window another test just opened;
// here only the test's own windows exist. The server is stopped (and its
// window manager, when one was started) when the object goes.
#include <sys/types.h>

#include <string>

#include "TempDir.h"

// The window managers of common desktops that the operator tests run under.
enum class WindowManagerKind { Openbox, Xfwm4, Metacity, Fluxbox, I3 };

// The window manager the tests start: PANOPLY_TEST_WINDOW_MANAGER names it
// ("openbox", "xfwm4", "metacity", "fluxbox", "i3"); openbox when it is unset
// or names none of them.
WindowManagerKind TestWindowManager();
// Its name, as the variable spells it.
const char* WindowManagerName(WindowManagerKind kind);

class PrivateDisplay {
public:
    // screen: Xvfb's "-screen 0" geometry, e.g. "3840x2160x24".
    explicit PrivateDisplay(const std::string& screen = "3840x2160x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The server accepts connections.
    bool Ok() const { return !m_name.empty(); }
    // The display's name for DISPLAY, e.g. ":37"; empty when it did not start.
    const std::string& Name() const { return m_name; }
    // Why it did not start, with what the server wrote.
    const std::string& Error() const { return m_error; }

    // Starts a window manager on the display (the tests' one, TestWindowManager(),
    // unless named) and waits until it manages the screen; false with the reason
    // in Error() otherwise. xfwm4 runs with its compositor, on a session bus of
    // its own for its settings.
    bool StartWindowManager();
    bool StartWindowManager(WindowManagerKind kind);
    // The window manager started; meaningful once StartWindowManager succeeded.
    WindowManagerKind Manager() const { return m_kind; }

private:
    // newGroup: the child leads a process group of its own, which Stop ends
    // whole (a window manager started through a helper such as dbus-run-session).
    pid_t Spawn(const char* const* argv, const std::string& log, bool newGroup = false);
    std::string Log(const std::string& file) const;

    TempDir m_dir;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    WindowManagerKind m_kind = WindowManagerKind::Openbox;
    std::string m_name;
    std::string m_error;
};
