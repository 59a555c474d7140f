/*
 * Finds the modal GTK message dialogs that are visible by scanning the toolkit's top-level
 * windows; the check and the close both use that one scan.
 */
#include "ModalMessageBoxes.h"

#include <gtk/gtk.h>

#include <vector>

namespace {

// wxMessageBox shows a GTK message dialog, modal, and waits in gtk_dialog_run.
std::vector<GtkDialog*> ShownBoxes()
{
    std::vector<GtkDialog*> boxes;
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next) {
        GtkWidget* window = GTK_WIDGET(node->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(window) && gtk_window_get_modal(GTK_WINDOW(window)))
            boxes.push_back(GTK_DIALOG(window));
    }
    // Only the list is freed here; the windows it named are not owned by it.
    g_list_free(windows);
    return boxes;
}

}  // namespace

bool ModalMessageBoxShown() { return !ShownBoxes().empty(); }

void CloseModalMessageBoxes()
{
    // The boxes are listed before any is answered.
    for (GtkDialog* box : ShownBoxes())
        gtk_dialog_response(box, GTK_RESPONSE_DELETE_EVENT);
}
