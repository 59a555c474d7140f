#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <thread>

namespace {

// The GTK chooser takes a path only once it has read the folder: give it the
// main loop until it reports the path.
bool WaitForChooser(const std::function<bool()>& holdsPath)
{
    for (int i = 0; i < 400; ++i) {
        if (holdsPath())
            return true;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return holdsPath();
}

void AnswerFileDialog(wxFileDialog& dialog, const std::string& path)
{
    dialog.SetPath(wxString::FromUTF8(path));
    WaitForChooser([&] { return dialog.GetPath().utf8_string() == path; });
}

void AnswerFolderDialog(wxDirDialog& dialog, const std::string& path)
{
    dialog.SetPath(wxString::FromUTF8(path));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.m_widget);
    WaitForChooser([&] {
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        const bool same = chosen && path == chosen;
        g_free(chosen);
        return same;
    });
    // What the dialog's OK button does: it takes the chooser's folder as the answer.
    dialog.GTKOnAccept();
}

}  // namespace

int ModalRecorder::Enter(wxDialog* dialog)
{
    Shown entry;
    entry.caption = dialog->GetTitle().utf8_string();
    entry.kind = "dialog";
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        entry.kind = "message";
        entry.message = box->GetMessage().utf8_string();
        entry.style = box->GetMessageDialogStyle();
    } else if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
        entry.kind = file->HasFlag(wxFD_SAVE) ? "save" : "open";
        entry.message = file->GetMessage().utf8_string();
        entry.filter = file->GetWildcard().utf8_string();
        entry.style = file->GetWindowStyle();
        if (answer == wxID_OK)
            AnswerFileDialog(*file, path);
    } else if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) {
        entry.kind = "folder";
        entry.message = folder->GetMessage().utf8_string();
        if (answer == wxID_OK)
            AnswerFolderDialog(*folder, path);
    }
    if (auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog)) {
        initialTexts.push_back(prompt->GetValue().utf8_string());
        if (m_typedUsed < typed.size())
            prompt->SetValue(wxString::FromUTF8(typed[m_typedUsed++]));
    }
    shown.push_back(entry);
    if (whileOpen)
        whileOpen(dialog);
    return answer;
}

void PumpEvents(std::chrono::milliseconds atLeast)
{
    auto end = std::chrono::steady_clock::now() + atLeast;
    do {
        for (int i = 0; i < 50; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            if (!wxTheApp->ProcessIdle())
                break;
        }
        if (std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
