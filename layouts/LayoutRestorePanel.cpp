#include "layouts/LayoutRestorePanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>

#include "layouts/DataPaths.h"
#include "layouts/LayoutLoadRequest.h"
#include "layouts/LayoutPanelShared.h"
#include "platform/FileOperations.h"
#include "platform/ReplacingFile.h"
#include "platform/Shell.h"
#include "wall/PanelControl.h"
#include "wall/UiTexts.h"

namespace fs = std::filesystem;

namespace {

// Copies a file over the target, whole or not at all (a failure part way
// leaves the old target as it was). A source that is the target itself is
// left alone rather than emptied.
bool CopyReplacing(const fs::path& source, const fs::path& target)
{
    return CopyFileReplacing(source.string(), target.string());
}

// The same for the operator's import and export: a copy that fails is told,
// with the file that could not be read or written and why.
void CopyTelling(wxWindow* owner, const std::string& source, const std::string& target)
{
    CopyFailure failure;
    if (!CopyFileReplacing(source, target, &failure))
        ShowFileFailure(owner, "ID_STRING_COPY_FAILED", failure.reading ? source : target, failure.error);
}

}  // namespace

LayoutRestorePanel::LayoutRestorePanel(wxPanel* panel, wxPanel* menu)
    : m_panel(panel),
      m_menu(menu),
      m_list(PanelControl<wxListBox>(panel, "ID_LOAD_LISTBOX")),
      m_load(PanelControl<wxButton>(panel, "ID_LOAD")),
      m_async(PanelControl<wxCheckBox>(panel, "ID_RESTORE_ASYNC")),
      m_showWindow(PanelControl<wxCheckBox>(panel, "ID_RESTORE_SHOW_WINDOW"))
{
}

void LayoutRestorePanel::ChooseAsyncShowingWindows()
{
    m_async->SetValue(true);
    m_showWindow->Enable(true);
    m_showWindow->SetValue(true);
}

void LayoutRestorePanel::Show() { OpenLayoutListPanel(m_panel, m_menu, m_list, m_load); }

std::string LayoutRestorePanel::PathToLoad() const
{
    if (!g_loadLayoutRequest)
        return SelectedPath();
    // The name's bytes as received: they need not be UTF-8.
    return ProgramLayoutsEntry(LayoutFileNamePart(RequestedLayoutFileName()));
}

bool LayoutRestorePanel::ShowsWindows() const { return m_showWindow->GetValue(); }

void LayoutRestorePanel::EnableShowWindows(bool enable) { m_showWindow->Enable(enable); }

std::string LayoutRestorePanel::SelectedPath() const { return ProgramLayoutFile(SelectedLayoutName(m_list)); }

void LayoutRestorePanel::EditSelected() const { ShellExecuteOpen(SelectedPath()); }

void LayoutRestorePanel::Import()
{
    // The main window, whose page the panel is, owns the dialogs and boxes.
    wxWindow* owner = m_panel->GetParent();
    wxFileDialog dialog(owner, StringLabel("ID_STRING_IMPORT"), "", "", StringLabel("ID_STRING_FILE"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxFileName chosen(dialog.GetPath());
    if (chosen.GetFullName().Find(' ') != wxNOT_FOUND) {
        ShowInformation(owner, "ID_STRING_ERROR", "ID_STRING_SPACE");
        return;
    }
    // A fresh install has no Layouts folder yet: it is made as a save makes it.
    int error = 0;
    if (!MakeLayoutsFolder(error))
        ShowFileFailure(owner, "ID_STRING_COPY_FAILED", ProgramLayoutsFolder(), error);
    else
        CopyTelling(owner, FsPath(chosen).string(), FsPath(ProgramLayoutPath(chosen.GetName())).string());
    FillWithLayoutNames(m_list);
    m_load->Enable(!m_list->IsEmpty());
}

void LayoutRestorePanel::Export()
{
    // The save form of the dialog: only it takes the name of a file that does
    // not exist yet. An existing file is replaced without asking.
    wxFileDialog dialog(m_panel->GetParent(), StringLabel("ID_STRING_EXPORT"), "", "", StringLabel("ID_STRING_FILE"),
                        wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    CopyTelling(m_panel->GetParent(), SelectedPath(), FsPath(dialog.GetPath()).string());
}

void LayoutRestorePanel::Package()
{
    wxWindow* owner = m_panel->GetParent();
    wxDirDialog dialog(owner, StringLabel("ID_STRING_DIR"), "");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const fs::path folder = FsPath(dialog.GetPath());
    const bool layoutCopied = CopyReplacing(SelectedPath(), folder / "layout.sav");
    // "layout.sav" of a package is the chosen layout: one left in the viewer
    // folder (a package once made there) never replaces it. And a package
    // whose layout could not be copied holds an older one: no word of success.
    if (CopyFolderFiles((fs::current_path() / "viewer").string(), folder.string(), {"layout.sav"}) && layoutCopied)
        ShowInformation(owner, "ID_STRING_PTITLE", "ID_STRING_PTEXT");
}
