#pragma once
// The create forms' input choices and the description field, as the camera
// panel and the stream menu reach them through the main window.

// The input chosen in the create form in use; -1 for none.
int ChosenCreateInput(bool easyMode);
// Selects the input in both create forms' choices and shows its description.
void ShowInputInCreateForms(int input);
