/*
 * Drives the custom input-timings panel: the constructor looks up the choice, eight mode labels
 * and eleven entry fields once, and each command then works through the global g_vwAPI object. The
 * add, replace and reset commands change the library's mode list and then rebuild the choice with
 * RefillTimings, which reads the list back entry by entry. Add and reset also re-read every stream
 * and then call the main window's relabelling callback. Add, replace and reset return at once when
 * g_vwAPI is null.
 */
#include "panels/TimingsPanel.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <utility>

#include "panels/TimingsFields.h"
#include "wall/PanelControl.h"
#include "wall/PanelPages.h"
#include "wall/UiTexts.h"
#include "wallapi/vwAPIClass.h"

namespace {

// Same order as the values ShowModeLabels builds, so label i shows values[i].
const char* const kModeLabels[] = {"ID_MODE_PCLOCK", "ID_MODE_HFREQ", "ID_MODE_HFP",   "ID_MODE_HSYNC",
                                   "ID_MODE_HBP",    "ID_MODE_VFP",   "ID_MODE_VSYNC", "ID_MODE_VBP"};

}  // namespace

TimingsPanel::TimingsPanel(wxPanel* panel, std::function<void()> refreshInputList)
    : m_panel(panel),
      m_refreshInputList(std::move(refreshInputList)),
      m_list(PanelControl<wxChoice>(panel, "ID_LIST_TIMINGS"))
{
    // Both arrays are filled by position from the ID tables, so each array and its table must keep
    // the same length and order.
    for (std::size_t i = 0; i < m_modeLabels.size(); ++i)
        m_modeLabels[i] = PanelControl<wxStaticText>(panel, kModeLabels[i]);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i] = PanelControl<wxTextCtrl>(panel, kTimingFields[i]);
}

void TimingsPanel::ShowModeLabels(const InputModeRecord& mode)
{
    const std::int32_t values[] = {mode.pixelClock, mode.hFrequency,  mode.hFrontPorch, mode.hSync,
                                   mode.hBackPorch, mode.vFrontPorch, mode.vSync,       mode.vBackPorch};
    for (std::size_t i = 0; i < m_modeLabels.size(); ++i)
        m_modeLabels[i]->SetLabel(wxString::Format("%d", values[i]));
}

bool TimingsPanel::SelectedMode(InputModeRecord& mode) const
{
    // wxNOT_FOUND covers an empty choice; otherwise the choice position is used directly as the
    // library's mode index, so the choice must list the modes in library order.
    if (!g_vwAPI || m_list->GetSelection() == wxNOT_FOUND)
        return false;
    return g_vwAPI->GetInputMode(&mode, static_cast<std::uint32_t>(m_list->GetSelection()));
}

void TimingsPanel::RefillTimings(bool opening)
{
    if (!g_vwAPI)
        return;
    m_list->Clear();
    if (g_vwAPI->LoadInputModeList()) {
        for (std::uint32_t i = 0; i < g_vwAPI->m_modeCount; ++i) {
            InputModeRecord mode{};
            if (g_vwAPI->GetInputMode(&mode, i))
                m_list->Append(wxString::FromUTF8(TimingEntry(mode)));
        }
    }
    // With entry 0 selected the labels below show the first mode; with an empty list SelectedMode
    // fails and the labels keep their old values unless opening sets them to zero.
    if (m_list->GetCount() > 0)
        m_list->SetSelection(0);
    InputModeRecord mode{};
    if (SelectedMode(mode))
        ShowModeLabels(mode);
    else if (opening)
        ShowModeLabels(InputModeRecord{});
}

bool TimingsPanel::ReadFields(wxWindow* parent, InputModeRecord& mode) const
{
    std::array<std::string, 11> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = m_fields[i]->GetValue().utf8_string();
    // Any negative result means every field parsed, since a failure returns the field's index.
    if (ParseTimingFields(texts, mode) < 0)
        return true;
    wxMessageBox(StringLabel("ID_STRING_NUMBER"), StringLabel("ID_STRING_ERROR"), wxOK | wxICON_ERROR, parent);
    return false;
}

void TimingsPanel::ReReadInputs()
{
    // The streams GetStream returns are not kept; the loop only has the library read each one
    // again before the callback relabels the input choice.
    for (std::uint32_t i = 0; i < g_vwAPI->GetStreamCount(); ++i)
        g_vwAPI->GetStream(static_cast<int>(i));
    m_refreshInputList();
}

void TimingsPanel::Open(wxWindow* createForm)
{
    if (createForm)
        createForm->Hide();
    RefillTimings(true);
    m_panel->Show();
}

void TimingsPanel::ShowSelectedMode()
{
    InputModeRecord mode{};
    if (SelectedMode(mode))
        ShowModeLabels(mode);
}

void TimingsPanel::AddTimings(wxWindow* parent)
{
    if (!g_vwAPI)
        return;
    InputModeRecord mode{};
    if (ReadFields(parent, mode)) {
        g_vwAPI->AddInputMode(mode.width, mode.height, mode.refresh, mode.pixelClock, mode.hFrequency, mode.hFrontPorch,
                              mode.hSync, mode.hBackPorch, mode.vFrontPorch, mode.vSync, mode.vBackPorch);
        // The library takes its time before the list reads back changed.
        wxMilliSleep(1000);
        RefillTimings(false);
    }
    // Runs even when ReadFields failed and nothing was added.
    ReReadInputs();
}

void TimingsPanel::ReplaceTimings(wxWindow* parent)
{
    if (!g_vwAPI)
        return;
    // One mistyped field must not replace the whole list by a junk mode.
    InputModeRecord mode{};
    if (!ReadFields(parent, mode))
        return;
    g_vwAPI->ReplaceInputModeList(mode.width, mode.height, mode.refresh, mode.pixelClock, mode.hFrequency,
                                  mode.hFrontPorch, mode.hSync, mode.hBackPorch, mode.vFrontPorch, mode.vSync,
                                  mode.vBackPorch);
    RefillTimings(false);
}

void TimingsPanel::ResetTimings()
{
    if (!g_vwAPI)
        return;
    g_vwAPI->ResetInputModeList();
    RefillTimings(false);
    // ChangeValue sets each field to "0" without sending a text-change event.
    for (wxTextCtrl* field : m_fields)
        field->ChangeValue("0");
    ReReadInputs();
}

void TimingsPanel::Done(wxWindow* createForm)
{
    MakeDefaultButton(createForm, "ID_CREATE_ADD");
    SwitchPanel(m_panel, createForm);
}
