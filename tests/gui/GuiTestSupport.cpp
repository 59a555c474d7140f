/*
 * Serves the in-process toolkit tests with a modal hook that records and answers dialogs, event
 * pumps, timed steps, and ways to find, click or force closed a shown dialog. The toolkit calls
 * ModalRecorder::Enter before showing each modal dialog. Enter sorts the dialog by its dynamic
 * type, sets file and folder answers through the GTK chooser, types queued text into text-entry
 * dialogs, and returns the test's answer. PumpEvents and PumpUntil run the main loop from test
 * code, as WaitForChooser does while a chooser reads its folder.
 */
#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <thread>
#include <utility>

namespace {

// The GTK chooser takes a path only once it has read the folder: give it the
// main loop until it reports the path.
bool WaitForChooser(const std::function<bool()>& holdsPath)
{
    // 400 rounds of about 5 ms each give the chooser about two seconds. Callers here ignore the
    // result, so a chooser that never takes the path keeps whatever it holds.
    for (int i = 0; i < 400; ++i) {
        if (holdsPath())
            return true;
        // Passing true makes a nested yield return quietly, which matters because this runs inside
        // a modal hook, itself inside an event handler.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the final sleep, so a path taken in the last round still counts.
    return holdsPath();
}

void AnswerFileDialog(wxFileDialog& dialog, const std::string& path)
{
    dialog.SetPath(wxString::FromUTF8(path));
    // Compared as UTF-8 text with the requested path, so the chooser must report exactly the text
    // given.
    WaitForChooser([&] { return dialog.GetPath().utf8_string() == path; });
}

void AnswerFolderDialog(wxDirDialog& dialog, const std::string& path)
{
    dialog.SetPath(wxString::FromUTF8(path));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.m_widget);
    WaitForChooser([&] {
        // A new string from GTK, or null while no folder is chosen. It is freed on each call.
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        const bool same = chosen && path == chosen;
        g_free(chosen);
        return same;
    });
    // What the dialog's OK button does: it takes the chooser's folder as the answer.
    dialog.GTKOnAccept();
}

}  // namespace

// The id returned is what ShowModal returns. wxID_NONE instead lets the dialog show for real.
int ModalRecorder::Enter(wxDialog* dialog)
{
    Shown entry;
    entry.caption = dialog->GetTitle().utf8_string();
    entry.kind = "dialog";
    // Message boxes are checked first. Anything that is not a message, file or folder dialog keeps
    // the kind "dialog".
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        entry.kind = "message";
        entry.message = box->GetMessage().utf8_string();
        entry.style = box->GetMessageDialogStyle();
    } else if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
        entry.kind = file->HasFlag(wxFD_SAVE) ? "save" : "open";
        entry.message = file->GetMessage().utf8_string();
        entry.filter = file->GetWildcard().utf8_string();
        entry.style = file->GetWindowStyle();
        // Only an OK answer sets the path, so a Cancel answer leaves the dialog's own path.
        if (answer == wxID_OK)
            AnswerFileDialog(*file, path);
    } else if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) {
        entry.kind = "folder";
        entry.message = folder->GetMessage().utf8_string();
        if (answer == wxID_OK)
            AnswerFolderDialog(*folder, path);
    }
    // Checked apart from the chain above: a text-entry dialog is none of those kinds, so it is
    // recorded as "dialog" with its caption alone.
    if (auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog)) {
        // The initial text is recorded before a typed text replaces it.
        initialTexts.push_back(prompt->GetValue().utf8_string());
        if (m_typedUsed < typed.size())
            prompt->SetValue(wxString::FromUTF8(typed[m_typedUsed++]));
    }
    shown.push_back(entry);
    // Runs after the entry is recorded, so whileOpen already finds the dialog in shown.
    if (whileOpen)
        whileOpen(dialog);
    return answer;
}

void PumpEvents(std::chrono::milliseconds atLeast)
{
    auto end = std::chrono::steady_clock::now() + atLeast;
    do {
        // At most 50 rounds. A round stops early once ProcessIdle reports that no idle handler
        // asked for more.
        for (int i = 0; i < 50; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            if (!wxTheApp->ProcessIdle())
                break;
        }
        // With the default of zero time, the body runs once and never sleeps.
        if (std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition is checked once more at the deadline, so a change made by the last pump
        // still counts.
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void TimedSteps::Notify()
{
    // A tick after the last step runs nothing. Stop comes on the tick that runs the last step.
    if (m_next < m_steps.size())
        m_steps[m_next++]();
    if (Done())
        Stop();
}

wxDialog* ShownDialog(const std::string& title)
{
    // Only shown dialogs with exactly that title match; the first one among the top-level windows
    // is returned.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window))
            if (dialog->IsShown() && dialog->GetTitle().utf8_string() == title)
                return dialog;
    return nullptr;
}

bool ClickButton(wxDialog* dialog, int id)
{
    auto* button = dialog ? dynamic_cast<wxButton*>(dialog->FindWindow(id)) : nullptr;
    if (!button)
        return false;
    // Emits the GTK button's clicked signal, so the toolkit delivers the button event as it would
    // for a real click.
    gtk_button_clicked(GTK_BUTTON(button->GetHandle()));
    return true;
}

void ForceCloseDialog(const std::string& title)
{
    // Close(true) cannot be vetoed. Native GTK dialogs that the toolkit does not know fall through
    // to the GTK list below.
    if (wxDialog* dialog = ShownDialog(title)) {
        dialog->Close(true);
        return;
    }
    // Only the list is freed at the end; GTK does not reference the windows in it.
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node; node = node->next) {
        GtkWindow* window = GTK_WINDOW(node->data);
        const char* shownTitle = gtk_window_get_title(window);
        if (GTK_IS_DIALOG(window) && shownTitle && title == shownTitle)
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
    }
    g_list_free(windows);
}
