// The create panel's statistics button (panels/StreamGridDialog).
#include "app/tsFrame.h"
#include "panels/StreamGridDialog.h"

void tsFrame::OnCreateGrid(wxCommandEvent&) { ShowStreamGridDialog(this); }
