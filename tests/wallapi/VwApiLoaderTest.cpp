/*
 * Checks how the loader fills the global function table from the wall library and how it empties
 * it again. The table is read as a flat array of pointers, indexed the same way as
 * g_vwEntryPointNames, and each slot is compared with what dlsym gives for that name.
 * SimulatedWall loads the library when it is built, and the tests then inspect g_vwModule and the
 * table it leaves behind. Unloading must call FreeVWAPI with the module handle, clear every slot
 * and drop the library from the process. A library that lacks FreeVWAPI still loads, but a library
 * that lacks any other entry point is refused.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "tests/support/SimulatedWall.h"
#include "wallapi/VwApiLoader.h"

namespace {

// Slot i lines up with name i only while the table holds nothing but pointer members, declared in
// the same order as g_vwEntryPointNames.
void** Slots() { return reinterpret_cast<void**>(&g_vwFunctions); }

// Whether the shared library at path is still mapped into the process.
bool StillLoaded(const std::string& path)
{
    // RTLD_NOLOAD gives a handle only when the library is already mapped and never maps it. A
    // handle it does give adds a reference, so it is closed at once to leave the count as it was.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

SimulatedWall::Options WithLibrary(const std::string& name)
{
    SimulatedWall::Options options;
    // Test variants are picked by name, for example "ksvvwd_missing" or "ksvvwd_nofree", in place
    // of the default library.
    options.library = WallLibraryPath(name);
    return options;
}

}  // namespace

TEST(VwApiLoader, ResolvesEveryEntryPointInTableOrder)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    ASSERT_NE(g_vwModule, nullptr);
    for (int i = 0; i < kVwApiEntryPointCount; ++i) {
        ASSERT_NE(Slots()[i], nullptr) << g_vwEntryPointNames[i];
        // Each non-null slot must be the exact address that the library exports under its name, so
        // a shifted table fails here.
        EXPECT_EQ(Slots()[i], dlsym(g_vwModule, g_vwEntryPointNames[i])) << g_vwEntryPointNames[i];
    }
    EXPECT_STREQ(g_vwEntryPointNames[0], "FreeVWAPI");
    EXPECT_STREQ(g_vwEntryPointNames[kVwApiEntryPointCount - 1], "PingEdgeDevice");
    // Loading again while loaded keeps the same library.
    HMODULE module = g_vwModule;
    // LoadVWAPI returns true while a library is loaded and keeps the same handle instead of
    // loading it a second time.
    EXPECT_TRUE(LoadVWAPI());
    EXPECT_EQ(g_vwModule, module);
}

TEST(VwApiLoader, UnloadCallsFreeWithTheModuleHandleThenReleasesTheLibrary)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    // The handle is taken before unloading because UnloadVWAPI sets g_vwModule to null. The log
    // stores it as a number, so it is widened to int64 for the comparison.
    std::int64_t module = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(g_vwModule));
    UnloadVWAPI();
    EXPECT_EQ(g_vwModule, nullptr);
    for (int i = 0; i < kVwApiEntryPointCount; ++i)
        EXPECT_EQ(Slots()[i], nullptr) << g_vwEntryPointNames[i];
    std::vector<LoggedCall> log = wall.ReadLog();
    ASSERT_FALSE(log.empty());
    // FreeVWAPI is the last call logged, so it runs before the library is released.
    EXPECT_EQ(log.back().name, "FreeVWAPI");
    EXPECT_EQ(log.back().Num("module"), module);
    EXPECT_FALSE(StillLoaded(WallLibraryPath("ksvvwd")));
    UnloadVWAPI();  // a second unload has nothing to do
}

TEST(VwApiLoader, LibraryWithoutAnEntryPointIsRefusedAndReleased)
{
    // This library lacks one entry point. The load must fail, every slot that was already filled
    // must be cleared, and the library must be released.
    SimulatedWall wall(WithLibrary("ksvvwd_missing"));
    EXPECT_FALSE(wall.Loaded());
    EXPECT_EQ(g_vwModule, nullptr);
    for (int i = 0; i < kVwApiEntryPointCount; ++i)
        EXPECT_EQ(Slots()[i], nullptr) << g_vwEntryPointNames[i];
    EXPECT_FALSE(StillLoaded(WallLibraryPath("ksvvwd_missing")));
}

TEST(VwApiLoader, LibraryWithoutFreeLoadsAndUnloadSkipsIt)
{
    SimulatedWall wall(WithLibrary("ksvvwd_nofree"));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    // FreeVWAPI is the name at index 0, so the loop starts at 1 and requires every other slot to
    // be filled.
    EXPECT_EQ(g_vwFunctions.FreeVWAPI, nullptr);
    for (int i = 1; i < kVwApiEntryPointCount; ++i)
        EXPECT_NE(Slots()[i], nullptr) << g_vwEntryPointNames[i];
    DesktopRecord desktop = {};
    // A nonzero result shows that the rest of the table still works without FreeVWAPI.
    EXPECT_NE(g_vwFunctions.GetDesktop(&desktop), 0);
    UnloadVWAPI();
    EXPECT_EQ(g_vwModule, nullptr);
    EXPECT_FALSE(StillLoaded(WallLibraryPath("ksvvwd_nofree")));
    // With no FreeVWAPI in the library, unloading must not log a call to it.
    for (const LoggedCall& call : wall.ReadLog())
        EXPECT_NE(call.name, "FreeVWAPI");
}
