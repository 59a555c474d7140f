/*
 * Reads and sets the input selection in the create panel and the easy panel, whose choices are
 * looked up by resource name on each call, and fills the create panel's description from the
 * binding.
 */
#include "app/CreateFormInput.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/tsFrame.h"
#include "panels/ChoicePosition.h"

int ChosenCreateInput(bool easyMode)
{
    const wxChoice* choice = easyMode ? XRCCTRL(*g_easyPanel, "ID_CREATE_INPUTEASY", wxChoice)
                                      : XRCCTRL(*g_createPanel, "ID_CREATE_INPUT", wxChoice);
    return choice->GetSelection();
}

void ShowInputInCreateForms(int input)
{
    SelectPosition(*XRCCTRL(*g_createPanel, "ID_CREATE_INPUT", wxChoice), input);
    SelectPosition(*XRCCTRL(*g_easyPanel, "ID_CREATE_INPUTEASY", wxChoice), input);
    wxTextCtrl* text = XRCCTRL(*g_createPanel, "ID_DESC", wxTextCtrl);
    text->Clear();
    // A null description leaves the field empty after the clear.
    if (const char* description = g_vwAPI->GetStreamDescription(input))
        text->AppendText(wxString::FromUTF8(description));
}
