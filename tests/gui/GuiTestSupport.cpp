#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <thread>

int ModalRecorder::Enter(wxDialog* dialog)
{
    Shown entry;
    entry.caption = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        entry.message = box->GetMessage().utf8_string();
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
