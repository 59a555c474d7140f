#include "VwApiLoader.h"

#include "platform/DynamicLibrary.h"

VwApiTable g_vwFunctions = {};
HMODULE g_vwModule = nullptr;

const char* const g_vwEntryPointNames[kVwApiEntryPointCount] = {
#define VWAPI_NAME(result, name, params) #name,
    VWAPI_ENTRY_POINTS(VWAPI_NAME)
#undef VWAPI_NAME
};

namespace {

// The table seen as an array of slots, in the order of g_vwEntryPointNames.
void** TableSlots(VwApiTable& table) { return reinterpret_cast<void**>(&table); }

}  // namespace

bool LoadVWAPI()
{
    if (g_vwModule)
        return true;
    HMODULE module = LoadLibraryA("ksvvwd.dll");
    if (!module)
        return false;

    VwApiTable table = {};
    void** slots = TableSlots(table);
    for (int i = 0; i < kVwApiEntryPointCount; ++i) {
        slots[i] = GetProcAddress(module, g_vwEntryPointNames[i]);
        // Only FreeVWAPI may be missing; a library without any other is not ours to drive.
        if (!slots[i] && i != 0) {
            FreeLibrary(module);
            return false;
        }
    }
    g_vwFunctions = table;
    g_vwModule = module;
    return true;
}

void UnloadVWAPI()
{
    if (!g_vwModule)
        return;
    HMODULE module = g_vwModule;
    PFN_FreeVWAPI freeApi = g_vwFunctions.FreeVWAPI;
    // The table goes first so that nothing calls into a library on its way out.
    g_vwFunctions = VwApiTable{};
    g_vwModule = nullptr;
    if (freeApi)
        freeApi(module);
    FreeLibrary(module);
}
