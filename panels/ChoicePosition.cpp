/*
 * Selects a choice's entry by position, clearing the selection for any position outside its
 * entries.
 */
#include "panels/ChoicePosition.h"

#include <wx/choice.h>

void SelectPosition(wxChoice& choice, int position)
{
    const bool inside = position >= 0 && static_cast<unsigned>(position) < choice.GetCount();
    choice.SetSelection(inside ? position : wxNOT_FOUND);
}
