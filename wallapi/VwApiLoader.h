#pragma once
// Loads the video-wall library "ksvvwd.dll" and resolves its entry points.
#include "VwEntryPoints.h"

struct VwApiTable {
#define VWAPI_TABLE_FIELD(result, name, params) PFN_##name name;
    VWAPI_ENTRY_POINTS(VWAPI_TABLE_FIELD)
#undef VWAPI_TABLE_FIELD
};
static_assert(sizeof(VwApiTable) == kVwApiEntryPointCount * sizeof(void*), "one slot per entry point");

// The entry points of the loaded library; all null while none is loaded.
extern VwApiTable g_vwFunctions;
// The loaded library's module handle, null while none is loaded.
extern HMODULE g_vwModule;

// Loads the library and resolves every entry point. When any but FreeVWAPI is
// missing the library is released again and the result is false. Loading while
// loaded changes nothing and succeeds.
bool LoadVWAPI();
// When loaded: FreeVWAPI (when present) with the module handle, then the library is released.
void UnloadVWAPI();

// The entry-point names in table order.
extern const char* const g_vwEntryPointNames[kVwApiEntryPointCount];
