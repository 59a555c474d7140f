#pragma once
// The create panel's bulk commands: windows per board and for all inputs,
// previews, and the identification of the GPU outputs (handlers of the main
// window in panels/TilingCommands.cpp).

// Whether Ctrl and Alt are both held down now; the preview button then makes
// a tiled board of previews. Tests put their own answer here.
extern bool (*g_ctrlAndAltHeld)();

// The identify label's least width for GPU output i: wider for two and three
// digits; the label grows beyond it where its text needs more room.
int IdentifyLabelWidth(unsigned output);
