/*
 * Holds the helpers the layout panels share. wx names become standard paths through their UTF-8
 * form, message texts come from the ID_STRING lookup, and the Layouts folder is created on demand.
 * A list panel is opened with its button state matched to the list's contents.
 */
#include "layouts/LayoutPanelShared.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "layouts/DataPaths.h"
#include "wall/UiTexts.h"

namespace fs = std::filesystem;

fs::path FsPath(const wxFileName& name) { return fs::u8path(name.GetFullPath().utf8_string()); }

fs::path FsPath(const wxString& name) { return fs::u8path(name.utf8_string()); }

void ShowInformation(wxWindow* parent, const char* caption, const char* text)
{
    wxMessageBox(StringLabel(text), StringLabel(caption), wxOK | wxICON_INFORMATION, parent);
}

void ShowFileFailure(wxWindow* parent, const char* headline, const std::string& path, int error)
{
    const wxString text =
        StringLabel(headline) + "\n\n" + FileNameText(path) + ": " + wxString::FromUTF8(std::strerror(error));
    wxMessageBox(text, StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
}

bool MakeLayoutsFolder(int& error)
{
    const fs::path folder(ProgramLayoutsFolder());
    std::error_code made;
    // Its error is kept only as a reason: the is_directory test decides success, since an existing
    // folder also counts.
    fs::create_directories(folder, made);
    std::error_code found;
    if (fs::is_directory(folder, found)) {
        error = 0;
        return true;
    }
    // A file in the way reads as no error from create_directories.
    error = made ? made.value() : found ? found.value() : ENOTDIR;
    return false;
}

void OpenLayoutListPanel(wxPanel* panel, wxPanel* menu, wxListBox* list, wxButton* button)
{
    if (button)
        button->SetDefault();
    if (menu)
        menu->Hide();
    FillWithLayoutNames(list);
    // Any pointer may be null: a null list leaves the button disabled, and a null panel or menu is
    // skipped.
    if (button)
        button->Enable(list && !list->IsEmpty());
    if (panel)
        panel->Show();
}
