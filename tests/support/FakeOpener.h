#pragma once
// A stand-in for xdg-open, so that a test sees what the program asked to open
// and no real program is started.
#include <string>

#include "EnvironmentGuard.h"

// Writes an xdg-open into folder that appends each of its arguments, one a
// line, to record, and puts folder first in PATH through environment.
void PutFakeOpenerFirst(EnvironmentGuard& environment, const std::string& folder, const std::string& record);
