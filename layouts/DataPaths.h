#pragma once
// The program's data folder, its Images and Layouts folders, the path of a
// layout and the layout lists of the restore and delete panels. The rules are
// free of any window so they can be checked on their own; the program's paths
// read the company and product labels of the main window's texts (UiTexts) and
// are built afresh on every call.
#include <wx/filename.h>
#include <wx/string.h>

#include <string>
#include <vector>

class wxItemContainer;

// The data folder: the common application-data folder (empty when it cannot be
// had: the paths are then relative to the working folder, with no company or
// product level), then the company and the product label as one level each. A
// label that is empty or holds "\" or "/" adds no level.
wxFileName DataDirFrom(const std::string& appDataFolder, const wxString& company, const wxString& product);

// folder plus one more level.
wxFileName SubDir(const wxFileName& folder, const wxString& level);

// layoutsDir plus the file name + ".sav"; the name is taken whole, never split.
wxFileName LayoutPathIn(const wxFileName& layoutsDir, const wxString& name);

// The names of the layouts in the folder, as ListLayoutNamesInFolder gives them.
std::vector<std::string> ListLayoutNames(const wxFileName& layoutsDir, bool* readable = nullptr);

// The program's data folder, from "ID_STRING_COMPANY_NAME" and
// "ID_STRING_PRODUCT_NAME"; no path operation creates a folder.
wxFileName ProgramDataDir();
wxFileName ProgramImagesDir();   // the data folder's "Images"
wxFileName ProgramLayoutsDir();  // the data folder's "Layouts"
wxFileName ProgramLayoutPath(const wxString& name);

// Layout names and file names are bytes, as the folder or a peer gives them,
// and need not be UTF-8. These paths take them unchanged, in the file
// system's bytes: the Layouts folder, the file of a layout name (+ ".sav")
// and a file of the folder by its whole file name.
std::string ProgramLayoutsFolder();
std::string ProgramLayoutFile(const std::string& name);
std::string ProgramLayoutsEntry(const std::string& fileName);

// A name's text to show: its UTF-8, or Latin-1 when it is not UTF-8.
wxString FileNameText(const std::string& name);

// Refills the list with the names of the layouts of ProgramLayoutsDir() and
// selects the first; false (list empty) when there is no list or the Layouts
// folder is missing or unreadable. Each entry keeps its name's bytes beside
// the text it shows.
bool FillWithLayoutNames(wxItemContainer* list);
// The bytes of the name selected in a list that FillWithLayoutNames filled
// (of another list: its text as UTF-8); "" when none is selected.
std::string SelectedLayoutName(const wxItemContainer* list);
