/*
 * Declares the tsFrame-backed implementation of StreamMenuActions, in which each override forwards
 * to the frame.
 */
#pragma once
// The stream menu's actions on the main window and its panels.
#include "wall/StreamMenuActions.h"

class tsFrame;

class MainWindowStreamMenu : public StreamMenuActions {
public:
    explicit MainWindowStreamMenu(tsFrame& frame) : m_frame(frame) {}

    wxWindow* MainWindow() override;
    wxWindow* AdvancedPage() override;
    wxWindow* CameraPage() override;
    void SelectInput(int input) override;
    void ShowAdvancedSettings(unsigned input) override;
    wxFileName ImagesDir() override;
    void ShowDecoderConfiguration(int input, const StreamRecord& record, const DecoderTexts& texts) override;

private:
    // Held by reference: the frame must outlive this object.
    tsFrame& m_frame;
};
