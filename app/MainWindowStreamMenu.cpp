/*
 * Answers the stream menu's requests by forwarding to the frame held in m_frame or by handing out
 * the panel globals.
 */
#include "app/MainWindowStreamMenu.h"

#include "app/MainWindowPages.h"
#include "app/tsFrame.h"
#include "panels/CameraPanel.h"
#include "panels/CreatePanel.h"

wxWindow* MainWindowStreamMenu::MainWindow() { return &m_frame; }

wxWindow* MainWindowStreamMenu::AdvancedPage() { return g_advancedPanel; }

wxWindow* MainWindowStreamMenu::CameraPage() { return g_cameraPanel; }

void MainWindowStreamMenu::SelectInput(int input) { m_frame.GetCreatePanel().ShowInput(input); }

void MainWindowStreamMenu::ShowAdvancedSettings(unsigned input) { m_frame.ShowAdvancedSettings(input, false); }

wxFileName MainWindowStreamMenu::ImagesDir() { return m_frame.GetImagesDir(); }

void MainWindowStreamMenu::ShowDecoderConfiguration(int input, const StreamRecord& record, const DecoderTexts& texts)
{
    // Hides every page in the set first; the camera page is not in it, so it stays while the
    // decoder is shown.
    DecoderOpeningPages().Hide();
    m_frame.GetCameraPanel()->ShowDecoder(input, record, texts);
}
