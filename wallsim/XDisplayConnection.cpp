#include "XDisplayConnection.h"

#include <X11/Xlibint.h>

namespace {

// False tells Xlib the error was handled: it goes no further.
Bool DropError(Display*, XErrorEvent*, xError*) { return False; }

}  // namespace

std::unique_ptr<XDisplayConnection> XDisplayConnection::Open(const std::string& name)
{
    if (name.empty())
        return nullptr;
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return nullptr;
    return std::unique_ptr<XDisplayConnection>(new XDisplayConnection(display));
}

XDisplayConnection::XDisplayConnection(Display* display) : m_display(display)
{
    // Every error code, core and extension alike.
    for (int code = 0; code < 256; ++code)
        XESetWireToError(m_display, code, DropError);
    // A lost server still goes to the process-wide I/O error handler first
    // (Xlib's and the toolkit's end the process); should that one return,
    // this keeps Xlib from exiting after it.
    XSetIOErrorExitHandler(m_display, &XDisplayConnection::OnBroken, this);
}

XDisplayConnection::~XDisplayConnection() { XCloseDisplay(m_display); }

void XDisplayConnection::OnBroken(Display*, void* self) { static_cast<XDisplayConnection*>(self)->m_broken = true; }
