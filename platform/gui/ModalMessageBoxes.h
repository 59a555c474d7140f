#pragma once
// The toolkit's modal message boxes (wxMessageBox) that are up. Each waits for
// the operator in an event loop of its own, from inside the handler (or the
// start-up step) that asked; that caller goes on only once the box is gone.

// A modal message box of the program is on the screen.
bool ModalMessageBoxShown();
// Answers every modal message box that is up as its window's close button does
// (the box returns Cancel); each caller goes on once control is back in its
// box's loop.
void CloseModalMessageBoxes();
