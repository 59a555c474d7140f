// A frame's style as window managers should read it. A new style for a frame
// that really changes its decorations: the toolkit's own style change on GTK
// only updates the task-bar and stay-on-top hints; the caption, borders, window
// functions, resizing and window type are fixed when the window is created, so
// they are set here the way creation sets them. And the kind and size of a new
// frame, which window managers read from it differently.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <unordered_set>

#include "WindowCalls.h"

namespace {

// The toolkit makes a tool window a utility window, which openbox, xfwm4 and
// metacity stack above every other window of the program, a stay-on-top one
// included. A tool window is an ordinary window here, kept out of the task
// bar and the pager as it is where the style comes from.
void ApplyWindowKind(GtkWindow* window, long style)
{
    const bool tool = (style & wxFRAME_TOOL_WINDOW) != 0;
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_skip_taskbar_hint(window, tool || (style & wxFRAME_NO_TASKBAR) != 0);
    gtk_window_set_skip_pager_hint(window, tool);
}

// Marks of a prepared frame's widget.
constexpr const char* kFitPending = "panoply-fit-on-first-map";
constexpr const char* kOuterWatch = "panoply-keep-outer-when-framed";

bool Undecorated(const wxTopLevelWindow* window) { return window->m_gdkDecor == 0; }

// The size of the window's X11 window as the server has it; false when it cannot be read.
bool ServerSize(GdkWindow* window, int* width, int* height)
{
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &root, &x, &y, &w, &h, &border, &depth))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Gives an undecorated window its whole size as its inside: it has no frame,
// whatever a window manager predicted for it.
void FitInside(wxTopLevelWindow* window)
{
    window->m_decorSize = wxTopLevelWindow::DecorSize();
    const wxSize size = window->GetSize();
    GtkWidget* widget = window->GetHandle();
    if (gtk_window_get_resizable(GTK_WINDOW(widget)))
        gtk_window_resize(GTK_WINDOW(widget), size.x, size.y);
    else
        gtk_widget_set_size_request(widget, size.x, size.y);
}

// Once mapped, a window shows whether its size held; and without a window
// manager nothing keeps it below the stay-on-top windows but the program.
gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* window = static_cast<wxTopLevelWindow*>(data);
    if (g_object_get_data(G_OBJECT(widget), kFitPending)) {
        g_object_set_data(G_OBJECT(widget), kFitPending, nullptr);
        int width = 0, height = 0;
        if (Undecorated(window) && ServerSize(gtk_widget_get_window(widget), &width, &height) &&
            wxSize(width, height) != window->GetSize())
            FitInside(window);
    }
    KeepBelowStayOnTopWindows(window);
    return FALSE;
}

// Without a window manager, the toolkit raises a window that it gives the
// focus to (a click on it, for one).
gboolean OnFocused(GtkWidget*, GdkEvent*, gpointer data)
{
    KeepBelowStayOnTopWindows(static_cast<wxTopLevelWindow*>(data));
    return FALSE;
}

// A frame that keeps its outer rectangle through the window manager's next
// report of its frame.
struct OuterWatch {
    wxTopLevelWindow* window = nullptr;
    bool armed = false;
};

OuterWatch* WatchOf(GtkWidget* widget)
{
    return static_cast<OuterWatch*>(g_object_get_data(G_OBJECT(widget), kOuterWatch));
}

bool IsFrameReport(const GdkEvent* event)
{
    static const GdkAtom extents = gdk_atom_intern_static_string("_NET_FRAME_EXTENTS");
    return event->type == GDK_PROPERTY_NOTIFY && event->property.state == GDK_PROPERTY_NEW_VALUE &&
           event->property.atom == extents;
}

// The frame the window manager reports (left, right, top, bottom), in the
// toolkit's units; false when the window has no such report.
bool ReadFrame(GdkWindow* window, wxTopLevelWindow::DecorSize* frame)
{
    if (!window || !GDK_IS_X11_WINDOW(window))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(window);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(display, GDK_WINDOW_XID(window), XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4;
    if (read) {
        const long* sides = reinterpret_cast<const long*>(data);
        const int scale = std::max(gdk_window_get_scale_factor(window), 1);
        frame->left = static_cast<int>(sides[0]) / scale;
        frame->right = static_cast<int>(sides[1]) / scale;
        frame->top = static_cast<int>(sides[2]) / scale;
        frame->bottom = static_cast<int>(sides[3]) / scale;
    }
    if (data)
        XFree(data);
    return read;
}

// Takes the window manager's report of a watched window's frame before the
// toolkit does (the generic event signal comes first), which would keep the
// inside and move the outer size by the change of frame, then lay out the
// window at the outer size it had in between. Here the outer size stays and
// the inside is what the new frame leaves of it; the toolkit then finds the
// frame it knows already and changes nothing.
gboolean OnFrameReport(GtkWidget* widget, GdkEvent* event, gpointer)
{
    // Every event of the window comes here: the cheapest test first.
    if (!IsFrameReport(event))
        return FALSE;
    OuterWatch* watch = WatchOf(widget);
    wxTopLevelWindow::DecorSize frame;
    if (!watch || !watch->armed || !ReadFrame(event->property.window, &frame))
        return FALSE;
    wxTopLevelWindow* window = watch->window;
    const wxTopLevelWindow::DecorSize& known = window->m_decorSize;
    if (frame.left != known.left || frame.right != known.right || frame.top != known.top ||
        frame.bottom != known.bottom) {
        window->m_decorSize = frame;
        window->m_useCachedClientSize = false;
        const int width = std::max(window->m_width - frame.left - frame.right, 1);
        const int height = std::max(window->m_height - frame.top - frame.bottom, 1);
        GtkWindow* gtkWindow = GTK_WINDOW(widget);
        if (gtk_window_get_resizable(gtkWindow))
            gtk_window_resize(gtkWindow, width, height);
        else
            gtk_widget_set_size_request(widget, width, height);
    }
    // A report of the frame of a form the window had before (it changed again
    // before the report came) leaves the watch on for the next.
    const bool framed = frame.left != 0 || frame.right != 0 || frame.top != 0 || frame.bottom != 0;
    if (framed != Undecorated(window))
        watch->armed = false;
    return FALSE;
}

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

// The lowest of the windows in the server's stacking order (bottom first); 0
// when none is a child of the root. One round trip that lists every window:
// asked only when there is more than one to choose from.
::Window LowestOf(Display* display, const std::unordered_set<::Window>& windows)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    ::Window lowest = 0;
    for (unsigned int i = 0; i < count && !lowest; ++i)
        if (windows.count(children[i]))
            lowest = children[i];
    if (children)
        XFree(children);
    return lowest;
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
    ApplyWindowKind(gtkWindow, style);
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
    if (!bordered) {
        // Without decorations the window has no frame, whatever the window
        // manager reported for the one it had: its outer size is its inside.
        window->m_decorSize = wxTopLevelWindow::DecorSize();
        window->m_width = std::max(width, 1);
        window->m_height = std::max(height, 1);
        window->m_useCachedClientSize = false;
    }
    const bool resizable = (style & wxRESIZE_BORDER) != 0;
    gtk_window_set_resizable(gtkWindow, resizable);
    if (resizable) {
        gtk_widget_set_size_request(widget, -1, -1);
        gtk_window_resize(gtkWindow, width > 0 ? width : 1, height > 0 ? height : 1);
    } else {
        gtk_widget_set_size_request(widget, width, height);
    }
}

void PrepareFrame(wxTopLevelWindow* window)
{
    if (!window || !window->GetHandle())
        return;
    GtkWidget* widget = window->GetHandle();
    ApplyWindowKind(GTK_WINDOW(widget), window->GetWindowStyleFlag());
    g_signal_connect_after(widget, "map-event", G_CALLBACK(OnMapped), window);
    g_signal_connect_after(widget, "focus-in-event", G_CALLBACK(OnFocused), window);
    if (!Undecorated(window)) {
        // The toolkit sizes a decorated frame by the frame of an earlier
        // window of the same decorations (the main window's, for the first
        // preview), and keeps the inside when the real one differs.
        KeepOuterRectWhenFramed(window);
        return;
    }
    if (gtk_widget_get_realized(widget))
        return;
    // The toolkit shows a window it has not realized only once the window
    // manager has predicted its frame, and shrinks the inside to keep the
    // outer size; xfwm4 predicts a full frame for an undecorated window. A
    // window realized first is shown at once, and the hints read at
    // realization already say it is undecorated. As the toolkit does before
    // it asks, the allocation is kept from the default, so that realizing
    // sends no size event of a size the window never has.
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    const int allocatedWidth = allocation.width;
    if (allocatedWidth == 1) {
        allocation.width = 2;
        gtk_widget_set_allocation(widget, &allocation);
    }
    gtk_widget_realize(widget);
    if (allocatedWidth == 1) {
        allocation.width = 1;
        gtk_widget_set_allocation(widget, &allocation);
    }
    // A prediction another window got may sit in the toolkit's cache.
    FitInside(window);
    g_object_set_data(G_OBJECT(widget), kFitPending, GINT_TO_POINTER(1));
}

void KeepOuterRectWhenFramed(wxTopLevelWindow* window)
{
    if (!window || !window->GetHandle())
        return;
    GtkWidget* widget = window->GetHandle();
    OuterWatch* watch = WatchOf(widget);
    if (!watch) {
        watch = new OuterWatch;
        watch->window = window;
        g_object_set_data_full(G_OBJECT(widget), kOuterWatch, watch,
                               [](gpointer data) { delete static_cast<OuterWatch*>(data); });
        g_signal_connect(widget, "event", G_CALLBACK(OnFrameReport), nullptr);
    }
    watch->armed = true;
}

void KeepBelowStayOnTopWindows(wxTopLevelWindow* window)
{
    if (!window || !window->IsShown() || window->HasFlag(wxSTAY_ON_TOP) || WindowManagerRuns())
        return;
    GtkWidget* widget = window->GetHandle();
    GdkWindow* own = widget && gtk_widget_get_realized(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!own || !GDK_IS_X11_WINDOW(own))
        return;
    std::unordered_set<::Window> stayOnTop;
    for (wxWindow* other : wxTopLevelWindows) {
        auto* topLevel = wxDynamicCast(other, wxTopLevelWindow);
        GtkWidget* otherWidget = topLevel && topLevel != window ? topLevel->GetHandle() : nullptr;
        if (otherWidget && topLevel->IsShown() && topLevel->HasFlag(wxSTAY_ON_TOP) &&
            gtk_widget_get_mapped(otherWidget))
            stayOnTop.insert(GDK_WINDOW_XID(gtk_widget_get_window(otherWidget)));
    }
    if (stayOnTop.empty())
        return;
    Display* display = GDK_WINDOW_XDISPLAY(own);
    const ::Window lowest = stayOnTop.size() == 1 ? *stayOnTop.begin() : LowestOf(display, stayOnTop);
    if (!lowest)
        return;
    XWindowChanges changes{};
    changes.sibling = lowest;
    changes.stack_mode = Below;
    XConfigureWindow(display, GDK_WINDOW_XID(own), CWSibling | CWStackMode, &changes);
    XFlush(display);
}
