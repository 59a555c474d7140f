#pragma once
// The layout restore: it replaces the open stream windows by the windows of a
// layout file, in whichever form the file is written.
#include <functional>
#include <string>

class wxFile;

// Restores the layout file at path (the file system's bytes, which need not
// be UTF-8) through the binding (nothing without one).
// show is the restore panel's "show each window" option: unchecked, the
// windows are made in one batch and their streams shown at its end. The log,
// when open, gets a line for the load; refreshInputList(keepDetection) renews
// the input labels after a form that carries cameras.
void RestoreLayoutFile(const std::string& path, bool show, wxFile& log,
                       const std::function<void(bool keepDetection)>& refreshInputList);
