// The layered-window functions of "user32" on GTK/X11 (see User32.h).
//
// The opacity goes to the window's GDK window, which sets _NET_WM_WINDOW_OPACITY
// for the compositing manager. wxTopLevelWindow::SetTransparent is not used: on
// GTK 3 it switches the widget to an RGBA visual and paints the alpha itself,
// which takes effect only for a window not realized yet and sets no property.
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <cstring>

#include "User32.h"
#include "WindowCalls.h"

namespace {

constexpr const char* kExStyleKey = "panoply-ex-style";

// The style word lives on the window's widget, so it goes with the window.
GObject* ExStyleHolder(HWND handle, int index)
{
    if (index != GWL_EXSTYLE)
        return nullptr;
    wxTopLevelWindow* window = FindWindowByHandle(handle);
    return window && window->GetHandle() ? G_OBJECT(window->GetHandle()) : nullptr;
}

}  // namespace

void* User32Function(const char* name)
{
    if (name && std::strcmp(name, "SetLayeredWindowAttributes") == 0)
        return reinterpret_cast<void*>(&SetLayeredWindowAttributes);
    return nullptr;
}

LONG GetWindowLongA(HWND window, int index)
{
    GObject* holder = ExStyleHolder(window, index);
    return holder ? static_cast<LONG>(GPOINTER_TO_INT(g_object_get_data(holder, kExStyleKey))) : 0;
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    GObject* holder = ExStyleHolder(window, index);
    if (!holder)
        return 0;
    const LONG previous = static_cast<LONG>(GPOINTER_TO_INT(g_object_get_data(holder, kExStyleKey)));
    g_object_set_data(holder, kExStyleKey, GINT_TO_POINTER(value));
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND handle, COLORREF, BYTE alpha, DWORD flags)
{
    wxTopLevelWindow* window = FindWindowByHandle(handle);
    if (!window || !(GetWindowLongA(handle, GWL_EXSTYLE) & WS_EX_LAYERED))
        return 0;
    if (!(flags & LWA_ALPHA))
        return 1;
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow)
        return 0;
    gdk_window_set_opacity(gdkWindow, alpha / 255.0);
    return 1;
}
