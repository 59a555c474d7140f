#pragma once
// The layout names of a folder, in the one order every list of them shows:
// the restore and delete panels, the test modes and the remote list.
#include <string>
#include <vector>

// Every entry of the folder whose name ends in ".sav" (files, folders and
// hidden entries alike), without that ending, sorted in byte order. The folder
// is a path in the file system's own bytes; empty is the working folder.
// readable (when given) tells whether the folder could be read; an unreadable
// or missing folder gives no names.
std::vector<std::string> ListLayoutNamesInFolder(const std::string& folder, bool* readable = nullptr);
