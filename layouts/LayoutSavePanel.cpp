#include "layouts/LayoutSavePanel.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "layouts/DataPaths.h"
#include "layouts/LayoutCapture.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutNameRules.h"
#include "layouts/LayoutPanelShared.h"
#include "wall/PanelControl.h"
#include "wall/PanelPages.h"
#include "wall/UiTexts.h"

namespace fs = std::filesystem;

namespace {

// Anything at the path counts, a dangling link included.
bool SomethingAt(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

LayoutSavePanel::LayoutSavePanel(wxPanel* panel, wxPanel* menu)
    : m_panel(panel),
      m_menu(menu),
      m_name(PanelControl<wxTextCtrl>(panel, "ID_SAVE_INPUT")),
      m_save(PanelControl<wxButton>(panel, "ID_DONE_SAVE"))
{
}

void LayoutSavePanel::Show()
{
    SwitchPanel(m_menu, m_panel);
    m_save->SetDefault();
}

void LayoutSavePanel::Save()
{
    // The main window, whose page the panel is, owns the boxes.
    wxWindow* owner = m_panel->GetParent();
    const wxString name = m_name->GetValue();
    const fs::path path = FsPath(ProgramLayoutPath(name));
    if (const char* fault = SaveNameFault(name.utf8_string(), SomethingAt(path))) {
        ShowInformation(owner, "ID_STRING_ERROR", fault);
        return;
    }
    const std::vector<LayoutWindowEntry> windows = EntriesForOpenWindows();
    // A layout that was not written completely is gone, and the operator is
    // told what failed; the panel and the typed name stay for another try.
    int error = 0;
    if (!MakeLayoutsFolder(error)) {
        ShowFileFailure(owner, "ID_STRING_SAVE_FAILED", ProgramLayoutsFolder(), error);
        return;
    }
    if (!WriteLayoutFile(path.string(), windows, &error)) {
        ShowFileFailure(owner, "ID_STRING_SAVE_FAILED", path.string(), error);
        return;
    }
    ShowInformation(owner, "ID_STRING_SAVE", "ID_STRING_SAVED");
    m_name->Clear();
    SwitchPanel(m_panel, m_menu);
}
