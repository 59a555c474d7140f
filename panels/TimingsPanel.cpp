// The custom input-timings panel ("CustomFunc"): the library's one list of
// custom input modes, shown, extended by one mode, replaced by one mode or
// emptied. The panel keeps nothing of its own.
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <array>
#include <string>

#include "wall/PanelPages.h"
#include "app/UiLookup.h"
#include "wall/UiTexts.h"
#include "app/tsFrame.h"
#include "panels/TimingsFields.h"

namespace {

// Shows the eight values of a mode besides width, height and refresh.
void ShowModeLabels(const InputModeRecord& mode)
{
    const std::pair<const char*, std::int32_t> labels[] = {
        {"ID_MODE_PCLOCK", mode.pixelClock}, {"ID_MODE_HFREQ", mode.hFrequency}, {"ID_MODE_HFP", mode.hFrontPorch},
        {"ID_MODE_HSYNC", mode.hSync},       {"ID_MODE_HBP", mode.hBackPorch},   {"ID_MODE_VFP", mode.vFrontPorch},
        {"ID_MODE_VSYNC", mode.vSync},       {"ID_MODE_VBP", mode.vBackPorch}};
    for (const auto& label : labels)
        if (wxStaticText* text = FindControl<wxStaticText>(label.first))
            text->SetLabel(wxString::Format("%d", label.second));
}

// The mode at the list's selected position; false without one.
bool SelectedMode(InputModeRecord& mode)
{
    const wxChoice* list = FindControl<wxChoice>("ID_LIST_TIMINGS");
    if (!list || !g_vwAPI || list->GetSelection() == wxNOT_FOUND)
        return false;
    return g_vwAPI->GetInputMode(&mode, static_cast<std::uint32_t>(list->GetSelection()));
}

// Reads the library's list into the choice and shows entry 0; an empty list
// shows "0" in the mode labels only when opening.
void RefillTimings(bool opening)
{
    if (!g_vwAPI)
        return;
    wxChoice* list = FindControl<wxChoice>("ID_LIST_TIMINGS");
    if (list)
        list->Clear();
    if (g_vwAPI->LoadInputModeList() && list) {
        for (std::uint32_t i = 0; i < g_vwAPI->m_modeCount; ++i) {
            InputModeRecord mode{};
            if (g_vwAPI->GetInputMode(&mode, i))
                list->Append(wxString::FromUTF8(TimingEntry(mode)));
        }
    }
    if (list && list->GetCount() > 0)
        list->SetSelection(0);
    InputModeRecord mode{};
    if (SelectedMode(mode))
        ShowModeLabels(mode);
    else if (opening)
        ShowModeLabels(InputModeRecord{});
}

std::array<std::string, 11> FieldTexts()
{
    std::array<std::string, 11> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (const wxTextCtrl* field = FindControl<wxTextCtrl>(kTimingFields[i]))
            texts[i] = field->GetValue().utf8_string();
    return texts;
}

// The fields' mode; false, after the operator was told, when one is not a number.
bool ReadFields(wxWindow* parent, InputModeRecord& mode)
{
    if (ParseTimingFields(FieldTexts(), mode) < 0)
        return true;
    wxMessageBox(StringLabel("ID_STRING_NUMBER"), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
    return false;
}

// Has every input re-read from the library, then the input labels rebuilt.
void ReReadInputs(tsFrame& frame)
{
    for (std::uint32_t i = 0; i < g_vwAPI->GetStreamCount(); ++i)
        g_vwAPI->GetStream(static_cast<int>(i));
    frame.RefreshInputList(false);
}

}  // namespace

void tsFrame::OnCreateTimings(wxCommandEvent&)
{
    if (g_createPanel)
        g_createPanel->Hide();
    RefillTimings(true);
    if (g_customPanel)
        g_customPanel->Show();
}

void tsFrame::OnTimingSelected(wxCommandEvent&)
{
    InputModeRecord mode{};
    if (SelectedMode(mode))
        ShowModeLabels(mode);
}

void tsFrame::OnAddTimings(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    InputModeRecord mode{};
    if (ReadFields(this, mode)) {
        g_vwAPI->AddInputMode(mode.width, mode.height, mode.refresh, mode.pixelClock, mode.hFrequency, mode.hFrontPorch,
                              mode.hSync, mode.hBackPorch, mode.vFrontPorch, mode.vSync, mode.vBackPorch);
        // The library takes its time before the list reads back changed.
        wxMilliSleep(1000);
        RefillTimings(false);
    }
    ReReadInputs(*this);
}

void tsFrame::OnReplaceTimings(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    // One mistyped field must not replace the whole list by a junk mode.
    InputModeRecord mode{};
    if (!ReadFields(this, mode))
        return;
    g_vwAPI->ReplaceInputModeList(mode.width, mode.height, mode.refresh, mode.pixelClock, mode.hFrequency,
                                  mode.hFrontPorch, mode.hSync, mode.hBackPorch, mode.vFrontPorch, mode.vSync,
                                  mode.vBackPorch);
    RefillTimings(false);
}

void tsFrame::OnResetTimings(wxCommandEvent&)
{
    if (!g_vwAPI)
        return;
    g_vwAPI->ResetInputModeList();
    RefillTimings(false);
    for (const char* name : kTimingFields)
        if (wxTextCtrl* field = FindControl<wxTextCtrl>(name))
            field->ChangeValue("0");
    ReReadInputs(*this);
}

void tsFrame::OnDoneCustom(wxCommandEvent&)
{
    MakeDefaultButton(g_createPanel, "ID_CREATE_ADD");
    if (g_customPanel)
        g_customPanel->Hide();
    if (g_createPanel)
        g_createPanel->Show();
}
