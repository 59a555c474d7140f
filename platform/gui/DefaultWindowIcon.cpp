#include "DefaultWindowIcon.h"

#include <gtk/gtk.h>
#include <wx/icon.h>

void SetDefaultWindowIcon(const wxIcon& icon)
{
    // The window manager reads it from every window that the toolkit realizes
    // afterwards; GTK also updates the windows that already use the default.
    if (icon.IsOk())
        gtk_window_set_default_icon(icon.GetPixbuf());
    else
        gtk_window_set_default_icon_list(nullptr);
}
