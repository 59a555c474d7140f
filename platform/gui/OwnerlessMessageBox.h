#pragma once
// A system message box without an owner window. Unlike a modal dialog, it
// disables no other window and holds no grab: the program's other windows can
// still be dragged, typed into and closed while it is up. The call returns
// once the box is answered, and the event loop runs meanwhile (timers,
// queued events, other windows' input).
#include <wx/string.h>

// style: the buttons and icon as for wxMessageBox (wxOK, wxYES_NO, wxCANCEL,
// wxNO_DEFAULT, wxICON_*). Returns wxOK, wxYES, wxNO or wxCANCEL, as
// wxMessageBox does. Escape and the window's close answer as they do on a
// system box: OK for a box with only OK, Cancel for one with Cancel; a Yes/No
// box can only be answered by its buttons (it ends with No if the program
// ends first). The box is offered to the registered wxModalDialogHook first,
// as every modal dialog is: a hook that answers it shows nothing.
int OwnerlessMessageBox(const wxString& text, const wxString& caption, long style);
