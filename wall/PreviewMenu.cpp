/*
 * Builds the preview window's two-item menu and handles its choices: a refresh of the picture, and
 * a resize of the shared preview surface asked through two modal prompts. Each handler first
 * checks that its window is still open and the binding present, and checks again after every
 * prompt, because the window or the program can close while a prompt's loop runs. The surface is
 * released and created anew from the parsed sides, and then the window fetches its picture again.
 */
#include "PreviewMenu.h"

#include <wx/textdlg.h>

#include <cstdint>

#include "PreviewSide.h"
#include "wallapi/vwAPIClass.h"

// clang-format off
wxBEGIN_EVENT_TABLE(PreviewMenu, wxMenu)
    EVT_MENU(PREVIEWMENU_REFRESH, PreviewMenu::OnRefreshPreview)
    EVT_MENU(PREVIEWMENU_DIMENSION, PreviewMenu::OnChangePreviewDimension)
wxEND_EVENT_TABLE()
// clang-format on

PreviewMenu::PreviewMenu(PreviewFrame* owner) : m_owner(owner)
{
    Append(PREVIEWMENU_REFRESH, "Refresh preview", "", wxITEM_NORMAL);
    Append(PREVIEWMENU_DIMENSION, "Change preview dimension", "", wxITEM_NORMAL);
}

PreviewFrame* PreviewMenu::LiveOwner() const
{
    PreviewFrame* owner = m_owner.get();
    return owner && !owner->IsClosed() ? owner : nullptr;
}

void PreviewMenu::OnRefreshPreview(wxCommandEvent&)
{
    if (PreviewFrame* owner = LiveOwner())
        if (g_vwAPI)
            owner->RefreshImage();
}

namespace {

// One modal prompt for a side of the surface; false unless answered with OK.
bool AskSide(PreviewFrame* owner, const char* message, const char* caption, std::int32_t current, wxString& answer)
{
    // The scope counts the prompt as open on the window, so a close during it only hides and
    // unlists the window and leaves its destruction until the prompt returns.
    PreviewFrame::BusyScope busy(*owner);
    wxTextEntryDialog dialog(owner, message, caption, wxString::Format("%u", static_cast<unsigned>(current)),
                             wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    answer = dialog.GetValue();
    return true;
}

}  // namespace

void PreviewMenu::OnChangePreviewDimension(wxCommandEvent&)
{
    PreviewFrame* owner = LiveOwner();
    if (!owner || !g_vwAPI)
        return;
    const std::int32_t width0 = g_vwAPI->m_previewWidth;
    const std::int32_t height0 = g_vwAPI->m_previewHeight;
    wxString widthText;
    wxString heightText;
    if (!AskSide(owner, "Enter the desired width of the preview surface.", "Preview Surface Width", width0, widthText))
        return;
    // The window (or the whole program) may have closed while the prompt was open.
    if (!(owner = LiveOwner()) || !g_vwAPI)
        return;
    if (!AskSide(owner, "Enter the desired height of the preview surface.", "Preview Surface Height", height0,
                 heightText))
        return;
    if (!(owner = LiveOwner()) || !g_vwAPI)
        return;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Both answers are parsed only after both prompts. An empty answer, a non-digit, zero or a
    // value above kMaxPreviewSide abandons the change with the surface untouched.
    if (!ParsePreviewSide(widthText.utf8_string(), width) || !ParsePreviewSide(heightText.utf8_string(), height))
        return;
    g_vwAPI->ReleasePreviewSurface();
    std::int32_t grantedWidth = static_cast<std::int32_t>(width);
    std::int32_t grantedHeight = static_cast<std::int32_t>(height);
    // The parsed sides fit in int32 because neither is above kMaxPreviewSide.
    g_vwAPI->CreatePreviewSurface(&grantedWidth, &grantedHeight);
    owner->RefreshImage();
}
