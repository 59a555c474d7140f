// The data folder, its Images and Layouts folders, layout paths and the layout
// lists of the restore and delete panels.
#include "layouts/DataPaths.h"

#include <wx/ctrlsub.h>

#include "layouts/LayoutNames.h"
#include "platform/SpecialFolders.h"
#include "wall/UiTexts.h"

namespace {

bool AddsLevel(const wxString& label) { return !label.empty() && label.find_first_of("\\/") == wxString::npos; }

// Layout names are file names: bytes, normally UTF-8. A name that is not
// UTF-8 is shown as Latin-1 rather than as nothing.
wxString NameText(const std::string& name)
{
    wxString text = wxString::FromUTF8(name.data(), name.size());
    if (text.empty() && !name.empty())
        text = wxString(name.data(), wxConvISO8859_1, name.size());
    return text;
}

}  // namespace

wxFileName DataDirFrom(const std::string& appDataFolder, const wxString& company, const wxString& product)
{
    wxFileName dir;
    if (appDataFolder.empty())
        return dir;
    dir = wxFileName::DirName(wxString::FromUTF8(appDataFolder));
    if (AddsLevel(company))
        dir.AppendDir(company);
    if (AddsLevel(product))
        dir.AppendDir(product);
    return dir;
}

wxFileName SubDir(const wxFileName& folder, const wxString& level)
{
    wxFileName dir(folder);
    dir.AppendDir(level);
    return dir;
}

wxFileName LayoutPathIn(const wxFileName& layoutsDir, const wxString& name)
{
    // SetName and SetExt take their text whole: a dot or a separator in the
    // name does not split it.
    wxFileName path(layoutsDir);
    path.SetName(name);
    path.SetExt("sav");
    return path;
}

std::vector<std::string> ListLayoutNames(const wxFileName& layoutsDir, bool* readable)
{
    return ListLayoutNamesInFolder(std::string(layoutsDir.GetPath().fn_str()), readable);
}

wxFileName ProgramDataDir()
{
    std::string appData;
    GetCommonAppDataFolder(appData);
    return DataDirFrom(appData, StringLabel("ID_STRING_COMPANY_NAME"), StringLabel("ID_STRING_PRODUCT_NAME"));
}

wxFileName ProgramImagesDir() { return SubDir(ProgramDataDir(), "Images"); }

wxFileName ProgramLayoutsDir() { return SubDir(ProgramDataDir(), "Layouts"); }

wxFileName ProgramLayoutPath(const wxString& name) { return LayoutPathIn(ProgramLayoutsDir(), name); }

bool FillWithLayoutNames(wxItemContainer* list)
{
    if (!list)
        return false;
    list->Clear();
    bool readable = false;
    const std::vector<std::string> names = ListLayoutNames(ProgramLayoutsDir(), &readable);
    if (!readable)
        return false;
    for (const std::string& name : names)
        list->Append(NameText(name));
    if (list->GetCount() > 0)
        list->SetSelection(0);
    return true;
}
