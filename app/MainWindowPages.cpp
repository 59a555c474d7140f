/*
 * Builds each page set once, on its first call, from the addresses of the panel globals rather
 * than their values, so a set made before the panels are loaded still reaches them.
 */
#include "app/MainWindowPages.h"

#include "app/tsFrame.h"

const PageSet& MenuReturnPages()
{
    static const PageSet pages{&g_createPanel, &g_savePanel, &g_restorePanel,
                               &g_deletePanel, &g_helpPanel, &g_easyPanel};
    return pages;
}

const PageSet& InformationLeavingPages()
{
    static const PageSet pages{&g_licensePanel, &g_aboutPanel};
    return pages;
}

const PageSet& AdvancedOpeningPages()
{
    // Leaves out the advanced page and the strings page; the decoder set below leaves out the
    // camera page instead.
    static const PageSet pages{&g_dialogPanel, &g_createPanel, &g_savePanel,    &g_restorePanel,
                               &g_deletePanel, &g_helpPanel,   &g_licensePanel, &g_aboutPanel,
                               &g_easyPanel,   &g_customPanel, &g_cameraPanel};
    return pages;
}

const PageSet& DecoderOpeningPages()
{
    static const PageSet pages{&g_dialogPanel, &g_createPanel,   &g_savePanel,    &g_restorePanel,
                               &g_deletePanel, &g_helpPanel,     &g_licensePanel, &g_aboutPanel,
                               &g_easyPanel,   &g_advancedPanel, &g_customPanel};
    return pages;
}
