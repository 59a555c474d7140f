#pragma once
// The main window shows one panel at a time: switching pages and the default
// button of the page shown.
#include <initializer_list>
#include <vector>

class wxPanel;
class wxWindow;

// Makes the button of that name on the panel the window's default item (the
// panel's own one: some button names stand on two panels).
void MakeDefaultButton(wxWindow* panel, const char* name);
// Hides one panel and shows another; either may be null.
void SwitchPanel(wxWindow* from, wxWindow* to);

// Pages that one handler leaves, named once. It holds the slots that start-up
// fills rather than the pages, so a set can be named before the pages are
// loaded; a slot still empty is passed over.
class PageSet {
public:
    PageSet(std::initializer_list<wxPanel* const*> slots);

    // Hides the pages in the set's order.
    void Hide() const;
    // Hides the set, then shows page (which may be null).
    void ShowOnly(wxWindow* page) const;

private:
    std::vector<wxPanel* const*> m_slots;
};
