// A new style for a frame that really changes its decorations. The toolkit's
// own style change on GTK only updates the task-bar and stay-on-top hints;
// the caption, borders, window functions, resizing and window type are fixed
// when the window is created, so they are set here the way creation sets them.
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "WindowCalls.h"

namespace {

struct GdkHints {
    int decorations;
    int functions;
};

// The window-manager hints the toolkit derives from a style at creation.
GdkHints HintsOf(long style)
{
    GdkHints hints{0, GDK_FUNC_MOVE};
    if (style & wxCLOSE_BOX)
        hints.functions |= GDK_FUNC_CLOSE;
    if (style & wxMINIMIZE_BOX)
        hints.functions |= GDK_FUNC_MINIMIZE;
    if (style & wxMAXIMIZE_BOX)
        hints.functions |= GDK_FUNC_MAXIMIZE;
    if (style & (wxBORDER_SIMPLE | wxBORDER_NONE))
        return hints;
    hints.decorations = GDK_DECOR_BORDER;
    if (style & wxCAPTION)
        hints.decorations |= GDK_DECOR_TITLE;
    if (style & wxSYSTEM_MENU)
        hints.decorations |= GDK_DECOR_MENU;
    if (style & wxMINIMIZE_BOX)
        hints.decorations |= GDK_DECOR_MINIMIZE;
    if (style & wxMAXIMIZE_BOX)
        hints.decorations |= GDK_DECOR_MAXIMIZE;
    if (style & wxRESIZE_BORDER) {
        hints.functions |= GDK_FUNC_RESIZE;
        hints.decorations |= GDK_DECOR_RESIZEH;
    }
    return hints;
}

}  // namespace

void ApplyFrameStyle(wxTopLevelWindow* window, long style)
{
    if (!window || !window->GetHandle())
        return;
    window->SetWindowStyleFlag(style);

    GtkWidget* widget = window->GetHandle();
    GtkWindow* gtkWindow = GTK_WINDOW(widget);
    const GdkHints hints = HintsOf(style);
    // The toolkit re-applies these at realization and picks its cached frame
    // extents by them, so they must follow the new style.
    window->m_gdkDecor = hints.decorations;
    window->m_gdkFunc = hints.functions;

    const bool bordered = hints.decorations != 0;
    gtk_window_set_decorated(gtkWindow, bordered);
    gtk_window_set_type_hint(
        gtkWindow, (style & wxFRAME_TOOL_WINDOW) ? GDK_WINDOW_TYPE_HINT_UTILITY : GDK_WINDOW_TYPE_HINT_NORMAL);
    if (GdkWindow* gdkWindow = gtk_widget_get_window(widget)) {
        gdk_window_set_decorations(gdkWindow, static_cast<GdkWMDecoration>(hints.decorations));
        gdk_window_set_functions(gdkWindow, static_cast<GdkWMFunction>(hints.functions));
    }

    // Keep the client size. A fixed-size window holds its size as a size
    // request (as the toolkit does for one); a resizable one must drop it, or
    // it could never be made smaller than it is now.
    int width = 0;
    int height = 0;
    window->GTKDoGetSize(&width, &height);
    const bool resizable = (style & wxRESIZE_BORDER) != 0;
    gtk_window_set_resizable(gtkWindow, resizable);
    if (resizable) {
        gtk_widget_set_size_request(widget, -1, -1);
        gtk_window_resize(gtkWindow, width > 0 ? width : 1, height > 0 ? height : 1);
    } else {
        gtk_widget_set_size_request(widget, width, height);
    }
}
