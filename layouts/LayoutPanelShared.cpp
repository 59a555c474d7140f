#include "layouts/LayoutPanelShared.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include "layouts/DataPaths.h"
#include "wall/UiTexts.h"

namespace fs = std::filesystem;

fs::path FsPath(const wxFileName& name) { return fs::u8path(name.GetFullPath().utf8_string()); }

fs::path FsPath(const wxString& name) { return fs::u8path(name.utf8_string()); }

void ShowInformation(wxWindow* parent, const char* caption, const char* text)
{
    wxMessageBox(StringLabel(text), StringLabel(caption), wxOK | wxICON_INFORMATION, parent);
}

void OpenLayoutListPanel(wxPanel* panel, wxPanel* menu, wxListBox* list, wxButton* button)
{
    if (button)
        button->SetDefault();
    if (menu)
        menu->Hide();
    FillWithLayoutNames(list);
    if (button)
        button->Enable(list && !list->IsEmpty());
    if (panel)
        panel->Show();
}
