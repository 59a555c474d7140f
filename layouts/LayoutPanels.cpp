// The save, restore and delete panels of the main window: the operator saves
// the open stream windows as a named layout, brings one back, deletes it,
// edits it, imports and exports layout files and packages one with the viewer.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "wall/UiTexts.h"
#include "app/tsFrame.h"
#include "layouts/LayoutCapture.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutLoadRequest.h"
#include "layouts/LayoutNameRules.h"
#include "platform/FileOperations.h"
#include "platform/ReplacingFile.h"
#include "platform/Shell.h"
#include "platform/gui/WindowCalls.h"
#include "wall/WallState.h"

namespace fs = std::filesystem;

namespace {

fs::path FsPath(const wxFileName& name) { return fs::u8path(name.GetFullPath().utf8_string()); }
fs::path FsPath(const wxString& name) { return fs::u8path(name.utf8_string()); }

void ShowInformation(wxWindow* parent, const char* caption, const char* text)
{
    wxMessageBox(StringLabel(text), StringLabel(caption), wxOK | wxICON_INFORMATION, parent);
}

// The name selected in a layout list; "" without a selection.
wxString SelectedName(const char* listName)
{
    const wxListBox* list = FindControl<wxListBox>(listName);
    return list ? list->GetStringSelection() : wxString();
}

void EnableControl(const char* name, bool enable)
{
    if (wxWindow* control = FindControl<wxWindow>(name))
        control->Enable(enable);
}

bool ListIsEmpty(const char* listName)
{
    const wxListBox* list = FindControl<wxListBox>(listName);
    return !list || list->IsEmpty();
}

// Anything at the path counts, a dangling link included.
bool SomethingAt(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Copies a file over the target, whole or not at all (a failure part way
// leaves the old target as it was). A source that is the target itself is
// left alone rather than emptied.
bool CopyReplacing(const fs::path& source, const fs::path& target)
{
    return CopyFileReplacing(source.string(), target.string());
}

void OpenLayoutPanel(wxPanel* panel, const char* listName, const char* buttonName)
{
    MakeDefaultButton(panel, buttonName);
    if (g_dialogPanel)
        g_dialogPanel->Hide();
    if (g_mainFrame)
        g_mainFrame->FillLayoutList(FindControl<wxListBox>(listName));
    EnableControl(buttonName, !ListIsEmpty(listName));
    if (panel)
        panel->Show();
}

}  // namespace

void tsFrame::OnShowSave(wxCommandEvent&)
{
    if (g_dialogPanel)
        g_dialogPanel->Hide();
    if (g_savePanel)
        g_savePanel->Show();
    MakeDefaultButton(g_savePanel, "ID_DONE_SAVE");
}

void tsFrame::OnShowRestore(wxCommandEvent&) { OpenLayoutPanel(g_restorePanel, "ID_LOAD_LISTBOX", "ID_LOAD"); }

void tsFrame::OnShowDelete(wxCommandEvent&) { OpenLayoutPanel(g_deletePanel, "ID_DEL_LISTBOX", "ID_DELETE"); }

void tsFrame::OnSaveLayout(wxCommandEvent&)
{
    wxTextCtrl* field = FindControl<wxTextCtrl>("ID_SAVE_INPUT");
    const wxString name = field ? field->GetValue() : wxString();
    const fs::path path = FsPath(GetLayoutPath(name));
    if (const char* fault = SaveNameFault(name.utf8_string(), SomethingAt(path))) {
        ShowInformation(this, "ID_STRING_ERROR", fault);
        return;
    }
    const std::vector<LayoutWindowEntry> windows = EntriesForOpenWindows();
    std::error_code error;
    fs::create_directories(FsPath(GetLayoutsDir()), error);
    // A layout that was not written completely is gone, and the operator is
    // told; the panel and the typed name stay for another try.
    if (!fs::is_directory(FsPath(GetLayoutsDir()), error) || !WriteLayoutFile(path.string(), windows)) {
        wxMessageBox(StringLabel("ID_STRING_SAVE_FAILED"), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, this);
        return;
    }
    ShowInformation(this, "ID_STRING_SAVE", "ID_STRING_SAVED");
    if (field)
        field->Clear();
    if (g_savePanel)
        g_savePanel->Hide();
    if (g_dialogPanel)
        g_dialogPanel->Show();
}

void tsFrame::OnLoadLayout(wxCommandEvent&)
{
    wxString path;
    if (g_loadLayoutRequest) {
        const wxString fileName = wxString::FromUTF8(LayoutFileNamePart(RequestedLayoutFileName()));
        wxFileName file(GetLayoutsDir());
        file.SetFullName(fileName);
        path = file.GetFullPath();
    } else {
        path = GetLayoutPath(SelectedName("ID_LOAD_LISTBOX")).GetFullPath();
    }
    RestoreLayout(path);
    if (g_testMode && g_testTimer)
        g_testTimer->StartOnce(g_testPeriod);
    RaiseShownWindow(this);
}

void tsFrame::OnRestoreAsync(wxCommandEvent& event) { EnableControl("ID_RESTORE_SHOW_WINDOW", event.IsChecked()); }

void tsFrame::OnDeleteLayout(wxCommandEvent&)
{
    const int answer =
        wxMessageBox(StringLabel("ID_STRING_DEL"), StringLabel("ID_STRING_WARNING"), wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxYES) {
        std::error_code error;
        // Only a file goes: a folder that happens to end in ".sav" stays.
        const fs::path path = FsPath(GetLayoutPath(SelectedName("ID_DEL_LISTBOX")));
        if (!fs::is_directory(fs::symlink_status(path, error)))
            fs::remove(path, error);
        FillLayoutList(FindControl<wxListBox>("ID_DEL_LISTBOX"));
    }
    if (ListIsEmpty("ID_DEL_LISTBOX"))
        EnableControl("ID_DELETE", false);
}

void tsFrame::OnRestoreEdit(wxCommandEvent&)
{
    ShellExecuteOpen(GetLayoutPath(SelectedName("ID_LOAD_LISTBOX")).GetFullPath().utf8_string());
}

void tsFrame::OnImport(wxCommandEvent&)
{
    wxFileDialog dialog(this, StringLabel("ID_STRING_IMPORT"), "", "", StringLabel("ID_STRING_FILE"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxFileName chosen(dialog.GetPath());
    if (chosen.GetFullName().Find(' ') != wxNOT_FOUND) {
        ShowInformation(this, "ID_STRING_ERROR", "ID_STRING_SPACE");
        return;
    }
    CopyReplacing(FsPath(chosen), FsPath(GetLayoutPath(chosen.GetName())));
    FillLayoutList(FindControl<wxListBox>("ID_LOAD_LISTBOX"));
}

void tsFrame::OnExport(wxCommandEvent&)
{
    // The save form of the dialog: only it takes the name of a file that does
    // not exist yet. An existing file is replaced without asking.
    wxFileDialog dialog(this, StringLabel("ID_STRING_EXPORT"), "", "", StringLabel("ID_STRING_FILE"), wxFD_SAVE,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    CopyReplacing(FsPath(GetLayoutPath(SelectedName("ID_LOAD_LISTBOX"))), FsPath(dialog.GetPath()));
}

void tsFrame::OnPackage(wxCommandEvent&)
{
    wxDirDialog dialog(this, StringLabel("ID_STRING_DIR"), "");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const fs::path folder = FsPath(dialog.GetPath());
    CopyReplacing(FsPath(GetLayoutPath(SelectedName("ID_LOAD_LISTBOX"))), folder / "layout.sav");
    if (CopyFolderFiles((fs::current_path() / "viewer").string(), folder.string()))
        ShowInformation(this, "ID_STRING_PTITLE", "ID_STRING_PTEXT");
}
