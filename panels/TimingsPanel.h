#pragma once
// The custom input-timings panel ("CustomFunc"): the library's one list of
// custom input modes, shown, extended by one mode, replaced by one mode or
// emptied. The list and the modes are the library's: the panel keeps only its
// controls.
#include <array>
#include <functional>

#include "wallapi/VwRecords.h"

class wxChoice;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class TimingsPanel {
public:
    // refreshInputList relabels the main window's input choice once the
    // inputs were re-read (a new mode can change an input's signal).
    TimingsPanel(wxPanel* panel, std::function<void()> refreshInputList);  // finds its controls once

    // Opens the panel from the create form with the library's list.
    void Open(wxWindow* createForm);
    // The mode labels of the entry selected.
    void ShowSelectedMode();
    // Adds the fields' mode to the list; a field that is no number is told
    // over parent. The inputs are re-read either way.
    void AddTimings(wxWindow* parent);
    // Replaces the list by the fields' mode, unless a field is no number.
    void ReplaceTimings(wxWindow* parent);
    // Empties the list and zeroes the fields; the inputs are re-read.
    void ResetTimings();
    // Back to the create form, its add button the default.
    void Done(wxWindow* createForm);

private:
    // The mode at the list's selected position; false without one.
    bool SelectedMode(InputModeRecord& mode) const;
    // Shows the eight values of a mode besides width, height and refresh.
    void ShowModeLabels(const InputModeRecord& mode);
    // Reads the library's list into the choice and shows entry 0; an empty
    // list shows "0" in the mode labels only when opening.
    void RefillTimings(bool opening);
    // The fields' mode; false, after the operator was told, when one is not a number.
    bool ReadFields(wxWindow* parent, InputModeRecord& mode) const;
    // Has every input re-read from the library, then the input labels rebuilt.
    void ReReadInputs();

    wxPanel* m_panel;
    std::function<void()> m_refreshInputList;
    wxChoice* m_list;  // "ID_LIST_TIMINGS"
    // "ID_MODE_PCLOCK", "ID_MODE_HFREQ", "ID_MODE_HFP", "ID_MODE_HSYNC",
    // "ID_MODE_HBP", "ID_MODE_VFP", "ID_MODE_VSYNC", "ID_MODE_VBP".
    std::array<wxStaticText*, 8> m_modeLabels;
    std::array<wxTextCtrl*, 11> m_fields;  // kTimingFields, in their order
};
