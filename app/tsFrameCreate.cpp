// The main window's handlers of the create-window panel and its bulk
// commands, and the input lists of the create panel: panels/CreatePanel and
// panels/TilingCommands do the work.
#include <wx/panel.h>

#include "app/tsFrame.h"
#include "panels/AdvancedPanel.h"
#include "panels/CreatePanel.h"
#include "panels/InputLabels.h"
#include "panels/TilingCommands.h"
#include "wall/StreamWindows.h"

bool tsFrame::EasyMode() const { return m_createPanel->EasyMode(); }

std::string tsFrame::FormatInputLabel(unsigned input) const { return ::FormatInputLabel(g_vwAPI, input); }

void tsFrame::RefreshInputList(bool keepDetection)
{
    // The one entry that may be reached before MakePanels (a refresh asked for
    // while start-up has not got that far): there is no list to relabel yet.
    if (!m_createPanel || !m_createPanel->RelabelInputChoice())
        return;
    m_createPanel->RefreshChosenInput();
    // The advanced panel stays on the input it shows, whichever choice is in use.
    if (g_advancedPanel->IsShown())
        ShowAdvancedSettings(static_cast<unsigned>(m_advancedPanel->ShownInput()), keepDetection);
}

void tsFrame::RefreshStreamWindows(int input) { RefreshStreamWindowsOf(input); }

void tsFrame::OnShowCreate(wxCommandEvent&) { m_createPanel->Open(g_dialogPanel); }

void tsFrame::OnCreateMode(wxCommandEvent&) { m_createPanel->SwitchForm(); }

void tsFrame::OnCreateInputSelected(wxCommandEvent&) { m_createPanel->InputChosen(); }

void tsFrame::OnCreateAdd(wxCommandEvent&) { m_createPanel->AddWindow(); }

void tsFrame::OnSetDescription(wxCommandEvent&) { m_createPanel->SetDescription(); }

void tsFrame::OnClearDescription(wxCommandEvent&) { m_createPanel->ClearDescription(); }

void tsFrame::OnShowRate(wxCommandEvent&) { m_createPanel->ToggleRates(); }

void tsFrame::OnCreateDynamic(wxCommandEvent&) { m_createPanel->ToggleDynamicPrescale(); }

void tsFrame::OnDeleteAllWindows(wxCommandEvent&) { m_createPanel->DeleteAllWindows(); }

void tsFrame::OnCreateBoard(wxCommandEvent&) { m_tilingCommands->CreateBoard(); }

void tsFrame::OnCreateAll(wxCommandEvent&) { m_tilingCommands->CreateAll(); }

void tsFrame::OnAddPreview(wxCommandEvent&) { m_tilingCommands->AddPreview(); }

void tsFrame::OnIdentifyGPUs(wxCommandEvent&) { m_tilingCommands->IdentifyGpus(); }
