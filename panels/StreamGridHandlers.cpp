// The create panel's statistics button: one dialog for the whole run, shown
// again on later presses.
#include "app/UiLookup.h"
#include "wall/UiTexts.h"
#include "app/tsFrame.h"
#include "panels/StreamGridDialog.h"

void tsFrame::OnCreateGrid(wxCommandEvent&)
{
    if (g_gridDialog) {
        if (!g_gridDialog->IsShown())
            g_gridDialog->Show();
        return;
    }
    g_gridDialog = new StreamGridDialog(this, wxID_ANY, StringLabel("ID_STRING_GRID"), wxDefaultPosition, wxDefaultSize,
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    g_gridDialog->Show();
}
