// The main window's data-folder paths, layout restore and save, restore and
// delete panels: each forwards to the layouts/ code that does the work.
#include <wx/timer.h>

#include "app/tsFrame.h"
#include "layouts/DataPaths.h"
#include "layouts/LayoutDeletePanel.h"
#include "layouts/LayoutRestore.h"
#include "layouts/LayoutRestorePanel.h"
#include "layouts/LayoutSavePanel.h"
#include "platform/gui/WindowCalls.h"
#include "remote/FrameRates.h"
#include "wall/WallState.h"

wxFileName tsFrame::GetDataDir() const { return ProgramDataDir(); }

wxFileName tsFrame::GetImagesDir() const { return ProgramImagesDir(); }

wxFileName tsFrame::GetLayoutsDir() const { return ProgramLayoutsDir(); }

wxFileName tsFrame::GetLayoutPath(const wxString& name) const { return ProgramLayoutPath(name); }

bool tsFrame::FillLayoutList(wxItemContainer* list) { return FillWithLayoutNames(list); }

// A text path goes on as its UTF-8 bytes, so both overloads end in the one below and the layout's
// file name reaches the restore as bytes.
void tsFrame::RestoreLayout(const wxString& path) { RestoreLayout(path.utf8_string()); }

void tsFrame::RestoreLayout(const std::string& path)
{
    // The restore is given the restore panel's show-windows option (set by OnRestoreAsync), the
    // frame-rate log file, and a callback into RefreshInputList, so the create panel's input
    // labels follow the restored inputs.
    RestoreLayoutFile(path, m_restorePanel->ShowsWindows(), m_frameRates->LogFile(),
                      [this](bool keepDetection) { RefreshInputList(keepDetection); });
}

void tsFrame::OnShowSave(wxCommandEvent&) { m_savePanel->Show(); }

void tsFrame::OnShowRestore(wxCommandEvent&) { m_restorePanel->Show(); }

void tsFrame::OnShowDelete(wxCommandEvent&) { m_deletePanel->Show(); }

void tsFrame::OnSaveLayout(wxCommandEvent&) { m_savePanel->Save(); }

// The load button and tsEVT_LOAD_LAYOUT (a remote request, the layout test).
void tsFrame::OnLoadLayout(wxCommandEvent&)
{
    RestoreLayout(m_restorePanel->PathToLoad());
    // Only in the layout test: the timer is armed once per load, after the restore has returned;
    // with g_testPeriod 5000 the next tick comes five seconds after this load, however long the
    // restore took.
    if (g_testMode && g_testTimer)
        g_testTimer->StartOnce(g_testPeriod);
    RaiseShownWindow(this);
}

void tsFrame::OnRestoreAsync(wxCommandEvent& event) { m_restorePanel->EnableShowWindows(event.IsChecked()); }

void tsFrame::OnDeleteLayout(wxCommandEvent&) { m_deletePanel->DeleteSelected(); }

void tsFrame::OnRestoreEdit(wxCommandEvent&) { m_restorePanel->EditSelected(); }

void tsFrame::OnImport(wxCommandEvent&) { m_restorePanel->Import(); }

void tsFrame::OnExport(wxCommandEvent&) { m_restorePanel->Export(); }

void tsFrame::OnPackage(wxCommandEvent&) { m_restorePanel->Package(); }
