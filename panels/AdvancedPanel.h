#pragma once
// The advanced stream-settings panel ("AdvancedFunc"): one input in detail,
// every picture setting the binding keeps for it, and the calibration of
// graphics inputs. The colour and calibration spins act at once; the other
// settings when the operator presses Apply. The input shown is the number in
// "ID_ADV_INPUT": every method reads it back from there.
#include <array>
#include <functional>
#include <vector>

#include "panels/AdvancedPanelRules.h"
#include "wall/PanelPages.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class AdvancedPanel {
public:
    // The four calibration spins, in the order of the panel; each sends its
    // value to the library through its own setter.
    enum CalibrationSpin { CAL_PLL_RATE, CAL_PHASE, CAL_OFFSET_X, CAL_OFFSET_Y, CAL_SPINS };

    // mainWindow receives the queued refreshes of the spins; createInput is the
    // create panel's "ID_CREATE_INPUT", which opens the panel, and
    // chooseCreateInput chooses an input there, which Done asks for with the
    // input shown; otherPages are hidden whenever the panel opens.
    AdvancedPanel(wxPanel* panel, wxWindow* mainWindow, wxChoice* createInput,
                  std::function<void(int)> chooseCreateInput, const PageSet& otherPages);

    // Fills the filter table and the entries of "ID_ADV_FILTER".
    void InitFilterChoices();
    // Hides the other pages, fills the panel for an input and shows it; with
    // keepDetection the detection choice stays as the operator left it.
    void ShowSettings(unsigned input, bool keepDetection);
    void FillCalibrationFields(unsigned input);
    void FillColorFields(unsigned input);

    // "ID_CREATE_ADV": the panel for the input chosen on the create panel.
    void OpenForChosenInput();
    void Apply();
    void Reset();
    // Back to the create form given, with the input shown chosen there.
    void Done(wxWindow* createForm);
    void OnColorSpin();
    void OnCalibrationSpin(CalibrationSpin spin, int value);

    // The input whose number the panel shows (-1 and others outside the table change nothing).
    int ShownInput() const;

private:
    void SendColors(int input);
    // The steps of ShowSettings, in the order it takes them.
    void FillIdentityFields(int index, const StreamRecord& record);
    void FillScalingFields(int index, const ShownSettings& shown);
    void SelectFilter(int index);
    void FillCropFields(const ShownSettings& shown);
    void FillBoardFields(std::int32_t board);
    void SelectOrientation(int index, bool keepDetection);
    // What the input's kind rules out: deinterlacing, calibration, decimation.
    void EnableForKind(int index, const StreamRecord& record);

    wxPanel* m_panel;
    wxWindow* m_mainWindow;
    wxChoice* m_createInput;  // "ID_CREATE_INPUT", on the create panel
    std::function<void(int)> m_chooseCreateInput;
    const PageSet& m_otherPages;

    wxStaticText* m_input;          // "ID_ADV_INPUT"
    wxStaticText* m_board;          // "ID_ADV_BOARD"
    wxStaticText* m_serial;         // "ID_ADV_SERIAL"
    wxStaticText* m_width;          // "ID_ADV_WIDTH"
    wxStaticText* m_height;         // "ID_ADV_HEIGHT"
    wxStaticText* m_refresh;        // "ID_ADV_REFRESH"
    wxStaticText* m_fpga1;          // "ID_ADV_FPGA1"
    wxStaticText* m_version1;       // "ID_ADV_VER1"
    wxStaticText* m_frameSize;      // "ID_ADV_SIZE"
    wxStaticText* m_fpga2;          // "ID_ADV_FPGA2"
    wxStaticText* m_version2;       // "ID_ADV_VER2"
    wxTextCtrl* m_cropLeft;         // "ID_ADV_CLEFT"
    wxTextCtrl* m_cropTop;          // "ID_ADV_CTOP"
    wxTextCtrl* m_cropRight;        // "ID_ADV_CRIGHT"
    wxTextCtrl* m_cropBottom;       // "ID_ADV_CBOTTOM"
    wxTextCtrl* m_decimation;       // "ID_ADV_DEC"
    wxTextCtrl* m_prescaleW;        // "ID_ADV_PREW"
    wxTextCtrl* m_prescaleH;        // "ID_ADV_PREH"
    wxChoice* m_filter;             // "ID_ADV_FILTER"
    wxChoice* m_rotation;           // "ID_ADV_ROTATION"
    wxChoice* m_detect;             // "ID_ADV_DETECT"
    wxCheckBox* m_colorDecimation;  // "ID_ADV_COLORDEC"
    wxSpinCtrl* m_brightness;       // "ID_ADV_BRI"
    wxSpinCtrl* m_contrast;         // "ID_ADV_CON"
    wxSpinCtrl* m_saturation;       // "ID_ADV_SAT"
    wxSpinCtrl* m_hue;              // "ID_ADV_HUE"
    // "ID_ADV_CALWIDTH", "ID_ADV_CALPHASE", "ID_ADV_CALH", "ID_ADV_CALV"
    std::array<wxSpinCtrl*, CAL_SPINS> m_calibration;
    wxButton* m_applyButton;  // "ID_APPLY_ADV"
    wxButton* m_resetButton;  // "ID_RESET_ADV"

    // The deinterlace filters in the order of "ID_ADV_FILTER".
    std::vector<FilterChoice> m_filterChoices;
};
