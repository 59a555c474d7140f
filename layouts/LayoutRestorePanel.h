#pragma once
// The restore panel ("RestoreFunc"): the list of saved layouts, the restore
// options, and editing, importing, exporting and packaging the selected layout.
#include <wx/string.h>

#include <string>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxPanel;

class LayoutRestorePanel {
public:
    // menu: the main menu panel ("tsDialogFunc") that the panel takes the place of.
    LayoutRestorePanel(wxPanel* panel, wxPanel* menu);

    // Shows the panel with the list filled afresh; the load button is the
    // default, enabled while there is a layout to load.
    void Show();
    // The file a load takes, in the file system's bytes: while a load by file
    // name is pending, that file of the Layouts folder; else the selected
    // layout ("" selects none).
    std::string PathToLoad() const;
    // The "show each window" option of a restore ("ID_RESTORE_SHOW_WINDOW").
    bool ShowsWindows() const;
    // The option can be set only while a batch-free restore is chosen.
    void EnableShowWindows(bool enable);
    // The options of an unattended test ("/async"): a batch-free restore that
    // shows each window.
    void ChooseAsyncShowingWindows();

    // Opens the selected layout's file with the system's program for it.
    void EditSelected() const;
    // Copies a chosen file into the Layouts folder (made when missing) under
    // its own name (a name with a blank is refused), refills the list and
    // offers the load when it has a layout; a copy that fails is told.
    void Import();
    // Copies the selected layout to a chosen file, replacing it; a copy that
    // fails is told.
    void Export();
    // Copies the selected layout and the viewer into a chosen folder.
    void Package();

private:
    std::string SelectedPath() const;

    wxPanel* m_panel;
    wxPanel* m_menu;
    wxListBox* m_list;         // "ID_LOAD_LISTBOX"
    wxButton* m_load;          // "ID_LOAD"
    wxCheckBox* m_async;       // "ID_RESTORE_ASYNC"
    wxCheckBox* m_showWindow;  // "ID_RESTORE_SHOW_WINDOW"
};
