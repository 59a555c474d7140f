#pragma once
// Selecting an entry of a choice by its position.
class wxChoice;

// Selects the entry at the position; one outside the entries leaves none
// selected.
void SelectPosition(wxChoice& choice, int position);
