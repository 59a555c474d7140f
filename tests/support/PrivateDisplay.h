#pragma once
// An X server of a test's own: a virtual display (Xvfb) on a free display
// number, for tests that send real keys and clicks through the X server. On the
// shared display those would reach whatever window another test just opened;
// here only the test's own windows exist. The server is stopped (and its
// window manager, when one was started) when the object goes.
#include <sys/types.h>

#include <string>

#include "TempDir.h"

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

    // Starts a window manager (openbox) on the display and waits until it
    // manages the screen; false with the reason in Error() otherwise.
    bool StartWindowManager();

private:
    pid_t Spawn(const char* const* argv, const std::string& log);
    std::string Log(const std::string& file) const;

    TempDir m_dir;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
    std::string m_error;
};
