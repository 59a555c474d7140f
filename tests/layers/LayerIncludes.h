#pragma once
// Which folder of the tree may include which: the layers of the program, from
// the ground (platform, util) up to app, and the simulated wall beside them.
// FindLayerFaults reads every source and header under a tree and reports each
// #include of a header that the including file's folder may not use.
#include <filesystem>
#include <string>
#include <vector>

struct LayerRule {
    std::string folder;               // "platform/gui": a file belongs to the longest folder that holds it
    std::vector<std::string> mayUse;  // folders, or single headers ("wallapi/VwCodes.h"); its own folder always
};

struct LayerFault {
    std::string file;    // relative to the tree, e.g. "wall/StreamMenu.cpp"
    std::string header;  // relative to the tree, e.g. "app/tsFrame.h"
    std::string rule;    // what the folder may use, e.g. "wall may use platform, platform/gui, util, wallapi"

    // "file: includes header (rule)"
    std::string Text() const;
};

// The program's layers and the simulated wall.
const std::vector<LayerRule>& ProgramLayers();

// Every include under root that breaks the rules, sorted by file and header.
// An include is taken from the including file's folder when the header is
// there, else from the tree's root (the build's include path); headers outside
// the rules' folders (the toolkit, the standard library) are not ours.
std::vector<LayerFault> FindLayerFaults(const std::filesystem::path& root, const std::vector<LayerRule>& rules);
