#pragma once
// Pops a menu up for an event handler that is no window (the tray icon) and
// hands it the menu's commands.
//
// The toolkit drops the commands of a menu while a modal dialog (a message
// box) is up, unless the menu belongs to a dialog itself: the hidden window a
// task-bar icon pops its menu up from is a plain frame, so a pick made while a
// box waits for the operator would be lost. The host's hidden window is a
// dialog, so the pick reaches the handler at once, box or no box.
class wxDialog;
class wxEvtHandler;
class wxMenu;

class MenuHost {
public:
    // commands gets the menu's command events; it must outlive the host.
    explicit MenuHost(wxEvtHandler* commands) : m_commands(commands) {}
    ~MenuHost();
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // Pops the menu up at the pointer; returns once it is down, picked or dismissed.
    void PopupAtPointer(wxMenu* menu);

private:
    wxEvtHandler* m_commands;
    wxDialog* m_window = nullptr;  // made at the first popup, never shown
};
