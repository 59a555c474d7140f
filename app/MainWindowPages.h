#pragma once
// The sets of main-window pages that the navigation handlers leave. Each
// handler hides its own set: the differences between them are intended.
#include "wall/PanelPages.h"

// Back to the main menu ("ID_DONE", "ID_DONE_CREATE"): the pages the menu's
// buttons lead to, and the easy form.
const PageSet& MenuReturnPages();
// Back from the licence or the about page to the help page.
const PageSet& InformationLeavingPages();
// Opening the advanced settings: every page but that one and the strings page.
const PageSet& AdvancedOpeningPages();
// Opening a decoder's configuration on the camera page: every page but that
// one and the strings page.
const PageSet& DecoderOpeningPages();
