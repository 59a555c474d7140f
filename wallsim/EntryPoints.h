#pragma once
// Declares the 65 entry points from the interface's own list, exported with C
// linkage, so that every definition is checked against its signature.
#include "Export.h"
#include "wallapi/VwEntryPoints.h"

#define WALLSIM_DECLARE_ENTRY_POINT(result, name, params) extern "C" WALLSIM_EXPORT result name params;
VWAPI_ENTRY_POINTS(WALLSIM_DECLARE_ENTRY_POINT)
#undef WALLSIM_DECLARE_ENTRY_POINT

// True for the name of one of the 65 entry points.
bool IsEntryPointName(const char* name);
