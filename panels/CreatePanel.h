#pragma once
// The create-window panel of the main window, in its normal ("CreateFunc")
// and easy ("EasyFunc") form: the operator opens stream windows one at a time,
// names inputs, and closes every window at once. Which form is in use is the
// panel's easy-mode flag, which start-up reads and the close sequence stores.
#include <cstdint>
#include <functional>
#include <string>

#include "panels/CreatePanelRules.h"

class wxBitmapButton;
class wxChoice;
class wxPanel;
class wxSpinCtrl;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;
struct DesktopRecord;

// The panel's dynamic-prescale toggle.
extern bool g_dynamicPrescale;

// The leading number of a choice's selected label (an input index or a board
// or GPU number); false without a selection or a number.
bool SelectedLeadingNumber(const wxChoice* choice, std::uint32_t& number);

// Whether a window of the place and size fits the desktop; when not, the
// reason is shown in an error box over parent.
bool FitsDesktop(int left, int top, int width, int height, const DesktopRecord& desktop, wxWindow* parent);

// The controls of both forms that the panel and its bulk commands work with.
struct CreatePanelControls {
    CreatePanelControls(wxPanel* normal, wxPanel* easy);

    wxPanel* normal;
    wxPanel* easy;
    // The normal form.
    wxChoice* input;           // "ID_CREATE_INPUT"
    wxTextCtrl* description;   // "ID_DESC"
    wxSpinCtrl* left;          // "ID_CREATE_LEFT"
    wxSpinCtrl* top;           // "ID_CREATE_TOP"
    wxSpinCtrl* width;         // "ID_CREATE_WIDTH"
    wxSpinCtrl* height;        // "ID_CREATE_HEIGHT"
    wxSpinCtrl* regionLeft;    // "ID_CREATE_REGION_LEFT"
    wxSpinCtrl* regionTop;     // "ID_CREATE_REGION_TOP"
    wxSpinCtrl* regionRight;   // "ID_CREATE_REGION_RIGHT"
    wxSpinCtrl* regionBottom;  // "ID_CREATE_REGION_BOTTOM"
    wxWindow* timings;         // "ID_CREATE_TIMINGS"
    wxChoice* board;           // "ID_CREATEALL_BOARD"
    wxChoice* gpu;             // "ID_CREATEALL_GPU"
    wxBitmapButton* dynamic;   // "ID_CREATE_DYNAMIC"
    // The easy form.
    wxChoice* easyInput;          // "ID_CREATE_INPUTEASY"
    wxChoice* performance;        // "ID_CREATE_PERFORMANCE"
    wxChoice* quality;            // "ID_CREATE_QUALITY"
    wxBitmapButton* dynamicEasy;  // "ID_CREATE_DYNAMICEASY"
};

class CreatePanel {
public:
    // The two forms as start-up loaded them, the main window (the parent of
    // the panel's message boxes, raised after an add), and the main window's
    // refresh of every input list, which switching the form asks for.
    CreatePanel(wxPanel* normal, wxPanel* easy, wxTopLevelWindow* mainWindow,
                std::function<void(bool)> refreshInputLists);

    bool EasyMode() const { return m_easyMode; }
    void SetEasyMode(bool easyMode) { m_easyMode = easyMode; }
    const CreatePanelControls& Controls() const { return m_controls; }
    // The input choice of the form in use.
    wxChoice* InputChoice() const;
    // The input chosen in the form in use; -1 for none.
    int ChosenInput() const;
    // Selects the input in both forms' choices and shows it in the normal form.
    void ShowInput(int input);
    // Chooses the input at that position of the normal form's choice from
    // code and shows it there as choosing it by hand does (its description,
    // region ranges and timings button), the typed region held within the
    // ranges; without an entry there, as on opening.
    void ChooseInput(int input);
    // The normal form's chosen input as the wall now has it: its ranges and
    // timings button, and its description when that changed in the store.
    void RefreshChosenInput();

    // Start-up: one entry per input in both forms' input choices; the GPU
    // outputs (and their label windows); the boards, emptying every
    // description; the place and size spins' ranges from the desktop.
    void FillInputChoices();
    void FillGpuChoice();
    void FillBoardChoice();
    void SetSpinRanges();

    // Rewrites the labels of the input choice in use in place and keeps its
    // selection; false when there is nothing to relabel (no binding).
    bool RelabelInputChoice();

    // The handlers' work. Open hides the main menu and shows the form in use.
    void Open(wxWindow* mainMenu);
    void SwitchForm();
    void InputChosen();
    void AddWindow();
    void SetDescription();
    void ClearDescription();
    void ToggleRates();
    void ToggleDynamicPrescale();
    void DeleteAllWindows();

    // Reads the form in use into the spec of the window it asks for: the easy
    // one puts a 400 x 300 window at the desktop's corner with the frame rate
    // and picture size of its choices; the normal one the typed place, size
    // and source region. False when no input is chosen, or when the normal
    // form's window does not fit the desktop (the reason shown in an error box
    // over parent).
    bool ReadWindowSpec(const DesktopRecord& desktop, wxWindow* parent, StreamWindowSpec* spec) const;

private:
    void SetRegionRanges(std::uint32_t input);
    void ResetRegionSpins(std::uint32_t input);
    void ZeroRegionSpins();
    void ShowChosenInput();
    void EnableTimingsFor(std::uint32_t input);
    void ShowDescription(std::uint32_t input);
    void ShowNoDescription();
    void SetDynamicBitmaps(const char* image);
    void ShowNormalForm();
    void ShowEasyForm();

    CreatePanelControls m_controls;
    wxTopLevelWindow* m_mainWindow;
    std::function<void(bool)> m_refreshInputLists;
    bool m_easyMode = true;
    // The stored description "ID_DESC" was last filled with or set from.
    std::string m_shownDescription;
};
