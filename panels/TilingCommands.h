#pragma once
// The create panel's bulk commands: windows per board and for all inputs,
// previews, and the identification of the GPU outputs. They read the create
// panel's form in use.
class CreatePanel;
class wxTopLevelWindow;

// Whether Ctrl and Alt are both held down now; the preview button then makes
// a tiled board of previews. Tests put their own answer here.
extern bool (*g_ctrlAndAltHeld)();

// The identify label's least width for GPU output i: wider for two and three
// digits; the label grows beyond it where its text needs more room.
int IdentifyLabelWidth(unsigned output);

class TilingCommands {
public:
    // The create panel whose controls the commands read, and the main window
    // (the parent of their message boxes, raised after a command).
    TilingCommands(const CreatePanel& panel, wxTopLevelWindow* mainWindow);

    // A stream window for every usable input of the chosen board, tiled over
    // the chosen GPU output.
    void CreateBoard();
    // A stream window for every usable input of the wall.
    void CreateAll();
    // One preview as the form places a window; with Ctrl and Alt held, a
    // tiled board of previews.
    void AddPreview();
    // A window over every GPU output that shows its number.
    void IdentifyGpus();

private:
    const CreatePanel& m_panel;
    wxTopLevelWindow* m_mainWindow;
};
