/*
 * Looks up each entry of WALLSIM_CLIENT_FUNCTIONS as "wallsim_<name>" in g_vwModule and stores the
 * result in the field of the same name.
 */
#include "WallSimClient.h"

#include "platform/DynamicLibrary.h"
#include "wallapi/VwApiLoader.h"

bool WallSimClient::Resolve(std::string* missing)
{
    // With no module loaded, all starts out false, so Resolve returns false even though every
    // lookup still runs.
    bool all = g_vwModule != nullptr;
#define WALLSIM_CLIENT_RESOLVE(name, result, params)                                         \
    name = reinterpret_cast<result(*) params>(GetProcAddress(g_vwModule, "wallsim_" #name)); \
    if (!name) {                                                                             \
        all = false;                                                                         \
        if (missing)                                                                         \
            *missing += " wallsim_" #name;                                                   \
    }
    // The loop does not stop at a miss, so missing collects every absent name.
    WALLSIM_CLIENT_FUNCTIONS(WALLSIM_CLIENT_RESOLVE)
#undef WALLSIM_CLIENT_RESOLVE
    return all;
}
