// The data folder, its Images and Layouts folders, layout paths and the layout
// lists of the restore and delete panels.
#include "layouts/DataPaths.h"

#include <wx/clntdata.h>
#include <wx/ctrlsub.h>

#include <utility>

#include "layouts/LayoutNames.h"
#include "platform/SpecialFolders.h"
#include "wall/UiTexts.h"

namespace {

bool AddsLevel(const wxString& label) { return !label.empty() && label.find_first_of("\\/") == wxString::npos; }

// The bytes of a listed name: the text shown may stand for several (a name
// that is not UTF-8 is shown as Latin-1).
class LayoutNameBytes : public wxClientData {
public:
    explicit LayoutNameBytes(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace

wxString FileNameText(const std::string& name)
{
    wxString text = wxString::FromUTF8(name.data(), name.size());
    if (text.empty() && !name.empty())
        text = wxString(name.data(), wxConvISO8859_1, name.size());
    return text;
}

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

std::string ProgramLayoutsFolder()
{
    return ProgramLayoutsDir().GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE).utf8_string();
}

std::string ProgramLayoutFile(const std::string& name) { return ProgramLayoutsEntry(name + ".sav"); }

std::string ProgramLayoutsEntry(const std::string& fileName)
{
    // Joined as text: the file name is never taken as a path of its own.
    std::string folder = ProgramLayoutsFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + fileName;
}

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
        list->Append(FileNameText(name), new LayoutNameBytes(name));
    if (list->GetCount() > 0)
        list->SetSelection(0);
    return true;
}

std::string SelectedLayoutName(const wxItemContainer* list)
{
    const int selection = list ? list->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND)
        return std::string();
    if (list->HasClientObjectData())
        if (const auto* name = dynamic_cast<const LayoutNameBytes*>(list->GetClientObject(selection)))
            return name->Name();
    return list->GetString(selection).utf8_string();
}
