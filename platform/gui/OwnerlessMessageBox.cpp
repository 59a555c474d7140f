// The owner-less message box (see OwnerlessMessageBox.h).
//
// wxMessageBox cannot serve: its ShowModal makes the box modal, which on GTK
// takes a grab and disables every other top-level window, parent or not. This
// box is the toolkit's generic message dialog shown as a plain dialog, waited
// for in an event loop of its own; its buttons and close end that loop.
#include "OwnerlessMessageBox.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
// After wx/msgdlg.h, which declares the base it builds on.
#include <wx/generic/msgdlgg.h>

namespace {

// wxMessageBox's mapping of a dialog's answer to its return value.
int BoxResult(int id)
{
    switch (id) {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return wxCANCEL;
    }
}

// Some window other than `box` keeps the program running: the close the box
// gets is then not the one the toolkit sends at the program's end.
bool AnotherWindowKeepsTheProgram(const wxWindow* box)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window != box && static_cast<wxTopLevelWindow*>(window)->ShouldPreventAppExit())
            return true;
    return false;
}

class OwnerlessBox : public wxGenericMessageDialog {
public:
    OwnerlessBox(const wxString& text, const wxString& caption, long style)
        : wxGenericMessageDialog(nullptr, text, caption, style)
    {
        // The base took the application's top window as the box's parent;
        // a box without owner has none (nothing is created yet).
        m_parent = nullptr;
        DoCreateMsgdialog();
        const bool yesNoOnly = (style & wxYES_NO) == wxYES_NO && !(style & wxCANCEL);
        m_closeAnswer = (style & wxCANCEL) ? wxID_CANCEL : yesNoOnly ? wxID_NO : wxID_OK;
        SetEscapeId(yesNoOnly ? wxID_NONE : m_closeAnswer);
        m_closeNeedsEnd = yesNoOnly;
        if (yesNoOnly)
            EnableCloseButton(false);
        Bind(wxEVT_BUTTON, &OwnerlessBox::OnButton, this);
        Bind(wxEVT_CLOSE_WINDOW, &OwnerlessBox::OnClose, this);
    }

    // The program may end while the box is up: the box never holds it.
    bool ShouldPreventAppExit() const override { return false; }

    int Wait()
    {
        const int hooked = wxModalDialogHook::CallEnter(this);
        if (hooked != wxID_NONE)
            return hooked;
        wxModalDialogHookExitGuard exitGuard(this);

        Show();
        Raise();
        wxGUIEventLoop loop;
        m_loop = &loop;
        loop.Run();
        m_loop = nullptr;
        return m_answer;
    }

private:
    void OnButton(wxCommandEvent& event)
    {
        const int id = event.GetId();
        const long style = GetMessageDialogStyle();
        const bool shown = (id == wxID_OK && (style & wxOK)) || (id == wxID_YES && (style & wxYES)) ||
                           (id == wxID_NO && (style & wxNO)) || (id == wxID_CANCEL && (style & wxCANCEL));
        if (shown)
            Answer(id);
        else
            event.Skip();
    }

    void OnClose(wxCloseEvent& event)
    {
        // A Yes/No box takes no close from the operator, only the program's end.
        if (m_closeNeedsEnd && event.CanVeto() && AnotherWindowKeepsTheProgram(this)) {
            event.Veto();
            return;
        }
        Answer(m_closeAnswer);
    }

    void Answer(int id)
    {
        if (m_answer != wxID_NONE)
            return;
        m_answer = id;
        Hide();
        if (m_loop)
            m_loop->ScheduleExit(0);
    }

    wxGUIEventLoop* m_loop = nullptr;
    int m_answer = wxID_NONE;
    int m_closeAnswer = wxID_OK;
    bool m_closeNeedsEnd = false;
};

}  // namespace

int OwnerlessMessageBox(const wxString& text, const wxString& caption, long style)
{
    OwnerlessBox box(text, caption, style);
    return BoxResult(box.Wait());
}
