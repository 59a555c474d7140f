#pragma once
// The save panel ("SaveFunc"): the operator names the open stream windows'
// layout and saves it to the Layouts folder.
class wxPanel;
class wxButton;
class wxTextCtrl;

class LayoutSavePanel {
public:
    // menu: the main menu panel ("tsDialogFunc") that the panel takes the place of.
    LayoutSavePanel(wxPanel* panel, wxPanel* menu);

    // Shows the panel in place of the main menu, its save button the default.
    void Show();
    // Saves the open windows under the typed name. A name that fails a check,
    // or a file not written completely, leaves the panel and the name for
    // another try; a saved layout returns to the main menu.
    void Save();

private:
    wxPanel* m_panel;
    wxPanel* m_menu;
    wxTextCtrl* m_name;  // "ID_SAVE_INPUT"
    wxButton* m_save;    // "ID_DONE_SAVE"
};
