#pragma once
// The rules behind the data-folder paths of the main window (tsFrame::GetDataDir
// and its neighbours), free of the window so they can be checked on their own.
#include <wx/filename.h>
#include <wx/string.h>

#include <string>
#include <vector>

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
