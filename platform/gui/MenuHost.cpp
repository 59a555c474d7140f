#include "MenuHost.h"

#include <wx/dialog.h>
#include <wx/menu.h>

namespace {

// Never shown, and never what keeps the program running.
class HiddenMenuWindow : public wxDialog {
public:
    HiddenMenuWindow() : wxDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0) {}
    bool ShouldPreventAppExit() const override { return false; }
};

}  // namespace

MenuHost::~MenuHost()
{
    if (!m_window)
        return;
    m_window->PopEventHandler();
    delete m_window;
}

void MenuHost::PopupAtPointer(wxMenu* menu)
{
    if (!m_window) {
        m_window = new HiddenMenuWindow;
        // The commands pass the window by for the handler, as they do for a
        // task-bar icon's own menu.
        m_window->PushEventHandler(m_commands);
    }
    m_window->PopupMenu(menu);
}
