#pragma once
// The delete panel ("DeleteFunc"): the list of saved layouts, of which the
// operator deletes one after saying yes.
class wxButton;
class wxListBox;
class wxPanel;

class LayoutDeletePanel {
public:
    // menu: the main menu panel ("tsDialogFunc") that the panel takes the place of.
    LayoutDeletePanel(wxPanel* panel, wxPanel* menu);

    // Shows the panel with the list filled afresh; the delete button is the
    // default, enabled while there is a layout to delete.
    void Show();
    // Deletes the selected layout's file once the operator says yes, and
    // refills the list; an empty list disables the delete button.
    void DeleteSelected();
    // Refills the list from the Layouts folder (layouts deleted elsewhere).
    bool FillList();

private:
    wxPanel* m_panel;
    wxPanel* m_menu;
    wxListBox* m_list;   // "ID_DEL_LISTBOX"
    wxButton* m_delete;  // "ID_DELETE"
};
