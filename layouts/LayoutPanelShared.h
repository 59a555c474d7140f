#pragma once
// What the save, restore and delete panels share: file names as the standard
// library's paths, the information box, and opening a panel of a layout list.
#include <wx/filename.h>
#include <wx/string.h>

#include <filesystem>
#include <string>

class wxButton;
class wxListBox;
class wxPanel;
class wxWindow;

// The names are UTF-8 on this system.
std::filesystem::path FsPath(const wxFileName& name);
std::filesystem::path FsPath(const wxString& name);

// An information box of two "ID_STRING_..." texts over the parent.
void ShowInformation(wxWindow* parent, const char* caption, const char* text);

// Tells the operator that a file operation failed, in an error box over the
// parent: the headline ("ID_STRING_..."), then what failed: the file or
// folder (a path of bytes) and the system's reason for error.
void ShowFileFailure(wxWindow* parent, const char* headline, const std::string& path, int error);

// Creates the Layouts folder with its missing parents, as a save and an
// import need it; false with the system's error number when there is no
// folder afterwards.
bool MakeLayoutsFolder(int& error);

// Shows the panel of a layout list in place of the main menu: its button
// becomes the default, the list is filled afresh, and the button is
// enabled only while the list has a name to act on.
void OpenLayoutListPanel(wxPanel* panel, wxPanel* menu, wxListBox* list, wxButton* button);
