/*
 * Tells whether a name is one of the entry points, by comparing it with a table built by turning
 * each entry of the interface's own list into a string, so the table follows the declarations; a
 * null name is never one.
 */
#include <cstring>

#include "EntryPoints.h"

namespace {
const char* const kNames[] = {
#define WALLSIM_ENTRY_POINT_NAME(result, name, params) #name,
    VWAPI_ENTRY_POINTS(WALLSIM_ENTRY_POINT_NAME)
#undef WALLSIM_ENTRY_POINT_NAME
};
static_assert(sizeof kNames / sizeof kNames[0] == kVwApiEntryPointCount, "every entry point has a name");
}  // namespace

bool IsEntryPointName(const char* name)
{
    if (!name)
        return false;
    for (const char* n : kNames) {
        if (std::strcmp(n, name) == 0)
            return true;
    }
    return false;
}
