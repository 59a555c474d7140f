/*
 * Runs the delete panel: it fills a list box from the Layouts folder, asks the operator to
 * confirm, then removes the selected layout's .sav file and refills the list so it matches the
 * folder.
 */
#include "layouts/LayoutDeletePanel.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <system_error>

#include "layouts/DataPaths.h"
#include "layouts/LayoutPanelShared.h"
#include "wall/PanelControl.h"
#include "wall/UiTexts.h"

namespace fs = std::filesystem;

LayoutDeletePanel::LayoutDeletePanel(wxPanel* panel, wxPanel* menu)
    : m_panel(panel),
      m_menu(menu),
      m_list(PanelControl<wxListBox>(panel, "ID_DEL_LISTBOX")),
      m_delete(PanelControl<wxButton>(panel, "ID_DELETE"))
{
}

void LayoutDeletePanel::Show() { OpenLayoutListPanel(m_panel, m_menu, m_list, m_delete); }

bool LayoutDeletePanel::FillList() { return FillWithLayoutNames(m_list); }

void LayoutDeletePanel::DeleteSelected()
{
    const int answer = wxMessageBox(StringLabel("ID_STRING_DEL"), StringLabel("ID_STRING_WARNING"),
                                    wxYES_NO | wxICON_QUESTION, m_panel->GetParent());
    if (answer == wxYES) {
        std::error_code error;
        // Only a file goes: a folder that happens to end in ".sav" stays.
        const fs::path path = ProgramLayoutFile(SelectedLayoutName(m_list));
        // symlink_status looks at a link itself, so a link is removed rather than followed; any
        // failure lands in error, leaves the file and shows nothing.
        if (!fs::is_directory(fs::symlink_status(path, error)))
            fs::remove(path, error);
        FillList();
    }
    // Checked on either answer, not only after a deletion.
    if (m_list->IsEmpty())
        m_delete->Enable(false);
}
