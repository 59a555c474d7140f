#pragma once
// The context menu of a preview window: refresh the picture, or change the
// size of the preview surface that every preview shares.
#include <wx/menu.h>
#include <wx/weakref.h>

#include "PreviewFrame.h"

enum {
    PREVIEWMENU_REFRESH = 0,
    PREVIEWMENU_DIMENSION = 1,
};

class PreviewMenu : public wxMenu {
public:
    explicit PreviewMenu(PreviewFrame* owner);

    void OnRefreshPreview(wxCommandEvent& event);
    void OnChangePreviewDimension(wxCommandEvent& event);

private:
    // The window may be closed while the menu or a prompt is open (timers and
    // remote requests run inside modal loops): nothing is done for it then.
    PreviewFrame* LiveOwner() const;

    wxWeakRef<PreviewFrame> m_owner;

    wxDECLARE_EVENT_TABLE();
};
