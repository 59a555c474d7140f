/*
 * Pairs each panel's resource name with the address of its global; the start-up loader writes each
 * loaded panel through that address in this order, and the table is built once.
 */
#include "app/MainWindowPanels.h"

#include "app/tsFrame.h"

const std::vector<MainPanel>& MainWindowPanels()
{
    static const std::vector<MainPanel> panels = {
        {"tsDialogFunc", &g_dialogPanel}, {"CreateFunc", &g_createPanel}, {"SaveFunc", &g_savePanel},
        {"RestoreFunc", &g_restorePanel}, {"DeleteFunc", &g_deletePanel}, {"HelpFunc", &g_helpPanel},
        {"LicenseFunc", &g_licensePanel}, {"AboutFunc", &g_aboutPanel},   {"StringFunc", &g_stringPanel},
        {"EasyFunc", &g_easyPanel},       {"CustomFunc", &g_customPanel}, {"AdvancedFunc", &g_advancedPanel},
        {"CameraFunc", &g_cameraPanel},
    };
    return panels;
}
