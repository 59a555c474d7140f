/*
 * Holds the two name tables the user-interface file must satisfy. One lists the thirteen
 * main-window panels, each with the global it is stored in. The other lists every control a
 * handler looks up, with the wxWidgets class it must have. Both tables are function-local statics,
 * built on the first call and returned by reference after that, so callers may keep the reference
 * for the program's life. FindUserInterfaceFault walks the control table under a given window and
 * stops at the first name that is absent or of the wrong class. It turns that name into one line
 * of text through ControlFaultText.
 */
#include "app/UiControls.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "app/tsFrame.h"
#include "wall/PanelControl.h"

// Each entry pairs a panel name in the file with the address of a g_...Panel global, which starts
// as null in tsFrame.cpp. A loader can therefore fill all thirteen globals by walking the list
// once.
const std::vector<MainPanel>& MainWindowPanels()
{
    // A function-local static is built once, on the first call, and C++11 makes that
    // initialisation thread-safe; the order of entries here is the loading order every caller
    // sees.
    static const std::vector<MainPanel> panels = {
        {"tsDialogFunc", &g_dialogPanel}, {"CreateFunc", &g_createPanel}, {"SaveFunc", &g_savePanel},
        {"RestoreFunc", &g_restorePanel}, {"DeleteFunc", &g_deletePanel}, {"HelpFunc", &g_helpPanel},
        {"LicenseFunc", &g_licensePanel}, {"AboutFunc", &g_aboutPanel},   {"StringFunc", &g_stringPanel},
        {"EasyFunc", &g_easyPanel},       {"CustomFunc", &g_customPanel}, {"AdvancedFunc", &g_advancedPanel},
        {"CameraFunc", &g_cameraPanel},
    };
    // The reference stays valid until the program exits, because the vector has static storage
    // duration.
    return panels;
}

const std::vector<UiControl>& UiControls()
{
    // These class infos are fetched on every call, but they are only read while the static table
    // below is built on the first call; later calls ignore them.
    const wxClassInfo* button = wxCLASSINFO(wxButton);
    const wxClassInfo* bitmapButton = wxCLASSINFO(wxBitmapButton);
    const wxClassInfo* checkBox = wxCLASSINFO(wxCheckBox);
    const wxClassInfo* choice = wxCLASSINFO(wxChoice);
    const wxClassInfo* listBox = wxCLASSINFO(wxListBox);
    const wxClassInfo* spin = wxCLASSINFO(wxSpinCtrl);
    const wxClassInfo* text = wxCLASSINFO(wxStaticText);
    const wxClassInfo* field = wxCLASSINFO(wxTextCtrl);
    // Grouped by the panel that holds them, in the order of the file. The controls that both create forms
    // carry and the back buttons are listed once, with the first panel that holds them.
    static const std::vector<UiControl> controls = {
        // Main menu: picture buttons, each given a hover picture at start-up.
        {"ID_CREATE", bitmapButton},
        {"ID_SAVE", bitmapButton},
        {"ID_RESTORE", bitmapButton},
        {"ID_DEL", bitmapButton},
        {"ID_HELP", bitmapButton},
        // Create windows, normal form (and the commands the easy form shares).
        {"ID_CREATE_MODE", button},
        {"ID_CREATE_INPUT", choice},
        {"ID_DESC", field},
        {"ID_SETDESC", button},
        {"ID_CLEARDESC", button},
        {"ID_CREATE_LEFT", spin},
        {"ID_CREATE_TOP", spin},
        {"ID_CREATE_WIDTH", spin},
        {"ID_CREATE_HEIGHT", spin},
        {"ID_CREATE_REGION_LEFT", spin},
        {"ID_CREATE_REGION_TOP", spin},
        {"ID_CREATE_REGION_RIGHT", spin},
        {"ID_CREATE_REGION_BOTTOM", spin},
        {"ID_CREATE_ADD", button},
        {"ID_ADD_PREVIEW", button},
        {"ID_CREATE_ADV", button},
        {"ID_CREATE_TIMINGS", button},
        {"ID_CREATE_CAM", button},
        {"ID_CREATEALL_BOARD", choice},
        {"ID_CREATE_BOARD", button},
        {"ID_CREATEALL_GPU", choice},
        {"ID_CREATE_ALL", button},
        {"ID_CREATE_GPU", button},
        {"ID_CREATE_RATE", checkBox},
        {"ID_CREATE_DYNAMIC", bitmapButton},
        {"ID_CREATE_GRID", button},
        {"ID_CREATE_DEL", button},
        {"ID_DONE_CREATE", button},
        // Save, restore and delete layouts.
        {"ID_SAVE_INPUT", field},
        {"ID_DONE_SAVE", button},
        {"ID_DONE", button},
        {"ID_LOAD_LISTBOX", listBox},
        {"ID_LOAD", button},
        {"ID_RESTORE_EDIT", button},
        {"ID_IMPORT", button},
        {"ID_EXPORT", button},
        {"ID_PACKAGE", button},
        {"ID_RESTORE_ASYNC", checkBox},
        {"ID_RESTORE_SHOW_WINDOW", checkBox},
        {"ID_DEL_LISTBOX", listBox},
        {"ID_DELETE", button},
        // Help, licence and about.
        {"ID_HELP_HELP", button},
        {"ID_HELP_EULA", button},
        {"ID_HELP_ABOUT", button},
        {"ID_EULA_INPUT", field},
        {"ID_EULA_DONE", button},
        {"ID_ABOUT_WEB", button},
        // The hidden texts: messages, captions, names and the background colour.
        {"ID_STRING_NAME", text},
        {"ID_STRING_COMPANY_NAME", text},
        {"ID_STRING_PRODUCT_NAME", text},
        {"ID_STRING_WEB", text},
        {"ID_STRING_RED", text},
        {"ID_STRING_GREEN", text},
        {"ID_STRING_BLUE", text},
        {"ID_STRING_ERROR", text},
        {"ID_STRING_WARNING", text},
        {"ID_STRING_SAVE", text},
        {"ID_STRING_PTITLE", text},
        {"ID_STRING_GRID", text},
        {"ID_STRING_RENDERING_MODE_WARNING", text},
        {"ID_STRING_WH_SMALL", text},
        {"ID_STRING_WH_LARGE", text},
        {"ID_STRING_NUMBER", text},
        {"ID_STRING_SMD_ERROR", text},
        {"ID_STRING_EMPTY", text},
        {"ID_STRING_EXISTS", text},
        {"ID_STRING_SPACE", text},
        {"ID_STRING_SLASH", text},
        {"ID_STRING_PERIOD", text},
        {"ID_STRING_INVALID_SAVE_LAYOUT_NAME", text},
        {"ID_STRING_SAVED", text},
        {"ID_STRING_SAVE_FAILED", text},
        {"ID_STRING_DEL", text},
        {"ID_STRING_FILE", text},
        {"ID_STRING_IMPORT", text},
        {"ID_STRING_EXPORT", text},
        {"ID_STRING_DIR", text},
        {"ID_STRING_PTEXT", text},
        // Create windows, easy form.
        {"ID_CREATE_INPUTEASY", choice},
        {"ID_CREATE_PERFORMANCE", choice},
        {"ID_CREATE_QUALITY", choice},
        {"ID_CREATE_DYNAMICEASY", bitmapButton},
        // Custom input timings.
        {"ID_LIST_TIMINGS", choice},
        {"ID_MODE_PCLOCK", text},
        {"ID_MODE_HFREQ", text},
        {"ID_MODE_HFP", text},
        {"ID_MODE_HSYNC", text},
        {"ID_MODE_HBP", text},
        {"ID_MODE_VFP", text},
        {"ID_MODE_VSYNC", text},
        {"ID_MODE_VBP", text},
        {"ID_WIDTH_TIMINGS", field},
        {"ID_HEIGHT_TIMINGS", field},
        {"ID_REFRESH_TIMINGS", field},
        {"ID_PCLOCK_TIMINGS", field},
        {"ID_HFREQ_TIMINGS", field},
        {"ID_HFP_TIMINGS", field},
        {"ID_HSYNC_TIMINGS", field},
        {"ID_HBP_TIMINGS", field},
        {"ID_VFP_TIMINGS", field},
        {"ID_VSYNC_TIMINGS", field},
        {"ID_VBP_TIMINGS", field},
        {"ID_ADD_TIMINGS", button},
        {"ID_REPLACE_TIMINGS", button},
        {"ID_RESET_TIMINGS", button},
        {"ID_DONE_CUSTOM", button},
        // Advanced stream settings.
        {"ID_ADV_INPUT", text},
        {"ID_ADV_BOARD", text},
        {"ID_ADV_SERIAL", text},
        {"ID_ADV_WIDTH", text},
        {"ID_ADV_HEIGHT", text},
        {"ID_ADV_REFRESH", text},
        {"ID_ADV_FPGA1", text},
        {"ID_ADV_VER1", text},
        {"ID_ADV_SIZE", text},
        {"ID_ADV_FPGA2", text},
        {"ID_ADV_VER2", text},
        {"ID_ADV_CLEFT", field},
        {"ID_ADV_CTOP", field},
        {"ID_ADV_CRIGHT", field},
        {"ID_ADV_CBOTTOM", field},
        {"ID_ADV_DEC", field},
        {"ID_ADV_PREW", field},
        {"ID_ADV_PREH", field},
        {"ID_ADV_FILTER", choice},
        {"ID_ADV_ROTATION", choice},
        {"ID_ADV_DETECT", choice},
        {"ID_ADV_COLORDEC", checkBox},
        {"ID_ADV_BRI", spin},
        {"ID_ADV_CON", spin},
        {"ID_ADV_SAT", spin},
        {"ID_ADV_HUE", spin},
        {"ID_ADV_CALWIDTH", spin},
        {"ID_ADV_CALPHASE", spin},
        {"ID_ADV_CALH", spin},
        {"ID_ADV_CALV", spin},
        {"ID_APPLY_ADV", button},
        {"ID_RESET_ADV", button},
        {"ID_DONE_ADV", button},
        // IP camera.
        {"ID_CURRENT", text},
        {"ID_CAMERA_MODE", choice},
        {"ID_CAMERA_SMDIP", text},
        {"ID_CAMERA_SMDVER", text},
        {"ID_CAMERA_SMDSN", text},
        {"ID_CAMERA_INPUT", choice},
        {"ID_CAMERA_MANUFACTURER", choice},
        {"ID_TEXT_IPADDRESS", text},
        {"ID_CAMERA_IP", field},
        {"ID_TEXT_PORT", text},
        {"ID_CAMERA_PORT", field},
        {"ID_TEXT_CHANNEL", text},
        {"ID_CAMERA_CHANNEL", field},
        {"ID_CAMERA_PROTOCOL", choice},
        {"ID_CAMERA_FORMAT", choice},
        {"ID_TEXT_USERNAME", text},
        {"ID_USERNAME", field},
        {"ID_TEXT_PASSWORD", text},
        {"ID_PASSWORD", field},
        {"ID_CAMERA_RES", text},
        {"ID_CAMERA_ADD", button},
        {"ID_CAMERA_ENABLE", button},
        {"ID_DONE_CAMERA", button},
    };
    // The same vector is returned on every call; nothing appends to it after its construction.
    return controls;
}

// Checks only that each listed control is present and has the right class, not which panel holds
// it, since FindWindow searches every descendant of window. A name that occurs in two panels is
// judged by the first match FindWindow returns.
std::string FindUserInterfaceFault(wxWindow* window)
{
    // A null root is reported as a fault instead of being dereferenced, so the result of a failed
    // load can be passed in directly.
    if (!window)
        return "there is no window to look the controls up in";
    for (const UiControl& control : UiControls()) {
        // XRCID maps the name to the same integer id the XRC loader gave the control, so a name
        // spelt differently in the file shows up here as missing.
        wxWindow* found = window->FindWindow(XRCID(control.name));
        // IsKindOf accepts subclasses, so a wxBitmapButton would satisfy an entry asking for
        // wxButton, while a wxChoice never satisfies wxSpinCtrl.
        if (!found || !found->IsKindOf(control.kind))
            return ControlFaultText(control.name, control.kind, found, "");
    }
    // The empty string means every entry, checked in table order, was found with its class.
    return "";
}
