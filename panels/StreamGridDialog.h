#pragma once
// The statistics dialog: one grid row per input with its format, connector,
// resolution, decimation, prescale, frame rates and source changes, refreshed
// every second while shown. The format, decimation and prescale cells take
// the operator's changes; a button re-reads every input from the library.
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>

class wxGrid;
class wxGridEvent;

enum {
    TIMER_GRID = 3333,
    GRID_CONTROL = 10000,
    GRID_REFRESH_BUTTON = 10001,
};

class StreamGridDialog : public wxDialog {
public:
    StreamGridDialog(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style);
    ~StreamGridDialog() override;

    void OnCellChanged(wxGridEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnEditorHidden(wxGridEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnShow(wxShowEvent& event);

    wxTimer m_timer;
    int m_editing;

private:
    // Columns 0 to 5 of every input's row.
    void UpdateRows();
    // Columns 6 to 8 of every input's row.
    void UpdateRates();
    wxGrid* Grid() const;
    // Calls fill for each row of an input the grid has, with the binding there.
    void ForEachInputRow(const std::function<void(wxGrid& grid, int index)>& fill);

    wxDECLARE_EVENT_TABLE();
};

// The one statistics dialog; null until the create panel first asks for it.
extern StreamGridDialog* g_gridDialog;

// Shows the statistics dialog, made on the first call as a child of the main
// window given: one dialog for the whole run, shown again on later calls.
void ShowStreamGridDialog(wxWindow* mainWindow);

// The refresh button's 25 x 25 picture: two green arrows chasing each other in
// a circle on a white page, on a light blue ground.
wxImage RefreshButtonPicture();
