#pragma once
// What the stream window's menu asks of the main window and its panels, which
// sit above the wall's windows: the main window installs its own once its
// panels are made, and takes it back when it goes.
#include <wx/filename.h>

#include "wall/DecoderInfo.h"
#include "wallapi/VwRecords.h"

class wxWindow;

class StreamMenuActions {
public:
    virtual ~StreamMenuActions() = default;

    // The window the menu's message boxes belong to.
    virtual wxWindow* MainWindow() = 0;
    // The pages the menu opens, whose default buttons it makes first.
    virtual wxWindow* AdvancedPage() = 0;
    virtual wxWindow* CameraPage() = 0;
    // Selects the input in both create forms' choices and shows its description,
    // region ranges and timings button as choosing it there does.
    virtual void SelectInput(int input) = 0;
    // Fills the advanced panel with the input's settings and shows it.
    virtual void ShowAdvancedSettings(unsigned input) = 0;
    // The folder that stills are saved in.
    virtual wxFileName ImagesDir() = 0;
    // Hides every other page and shows input n's decoder (its record and
    // information) and camera on the camera panel.
    virtual void ShowDecoderConfiguration(int input, const StreamRecord& record, const DecoderTexts& texts) = 0;
};

// The actions in use; null (no main window with its panels) makes every
// command of the menu do nothing.
StreamMenuActions* GetStreamMenuActions();
void SetStreamMenuActions(StreamMenuActions* actions);
