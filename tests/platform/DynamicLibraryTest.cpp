// Dynamic loading: name mapping, candidate order, loading and resolving.
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"

using platformtest::ScopedEnv;

namespace {

// The absolute path of the C maths library this process can load.
std::string LibmPath()
{
    // The library is opened only to ask the loader which file it used. RTLD_LOCAL keeps its
    // symbols out of the global scope.
    void* h = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return std::string();
    link_map* map = nullptr;
    std::string path;
    // RTLD_DI_LINKMAP gives the loader's link_map for the handle, and l_name is the path it
    // loaded. If any step fails the result is empty, and the callers assert against that.
    if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        path = map->l_name;
    dlclose(h);
    return path;
}

using Doubler = double (*)(double);

}  // namespace

TEST(DynamicLibrary, ExecutableFolderIsTheTestProgramsFolder)
{
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder is absolute and has no trailing slash, so dir + "/name" builds a valid path.
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    // /proc/self/exe is the kernel's link to the running program, used here as the reference
    // answer.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ExecutablePath(), exe.string());
    EXPECT_EQ(folder, exe.parent_path().string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(DynamicLibrary, WallCandidatesWithoutTheVariable)
{
    // A null value unsets the variable for the length of this test.
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", nullptr);
    const std::string dir = ExecutableFolder();
    // Candidates come in this order: beside the program, then ../lib from it, then the bare file
    // name left to the system search path. The wall's name maps to the fixed libksvvwd.so.
    const std::vector<std::string> expected = {dir + "/libksvvwd.so", dir + "/../lib/libksvvwd.so", "libksvvwd.so"};
    EXPECT_EQ(LibraryCandidates("ksvvwd.dll"), expected);
    // The wall's name is matched whatever its case, and the result is always the lowercase file
    // name.
    EXPECT_EQ(LibraryCandidates("KSVVWD.DLL"), expected);
    EXPECT_EQ(LibraryCandidates("KsvVwd.Dll"), expected);
    EXPECT_EQ(LibraryCandidates("ksvvwd"), expected);  // no extension reads as ".dll", as on Windows
}

TEST(DynamicLibrary, WallCandidatesWithTheVariable)
{
    // The variable's path is put ahead of the three usual candidates.
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", "/opt/wall/libksvvwd_variant.so");
    const std::string dir = ExecutableFolder();
    const std::vector<std::string> expected = {"/opt/wall/libksvvwd_variant.so", dir + "/libksvvwd.so",
                                               dir + "/../lib/libksvvwd.so", "libksvvwd.so"};
    EXPECT_EQ(LibraryCandidates("ksvvwd.dll"), expected);
    EXPECT_EQ(LibraryCandidates("KSVVWD.dll"), expected);
}

TEST(DynamicLibrary, EmptyVariableIsIgnored)
{
    // An empty value counts as unset, which leaves the three usual candidates ending with the bare
    // name.
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", "");
    const std::vector<std::string> c = LibraryCandidates("ksvvwd.dll");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c.back(), "libksvvwd.so");
}

TEST(DynamicLibrary, OtherDllNamesMapWithoutTheVariable)
{
    // The variable is set here but only changes the wall's name. Other names keep their case, and
    // ".dll" or no extension becomes lib<name>.so.
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", "/opt/wall/libksvvwd_variant.so");
    const std::string dir = ExecutableFolder();
    const std::vector<std::string> expected = {dir + "/libOther.so", dir + "/../lib/libOther.so", "libOther.so"};
    EXPECT_EQ(LibraryCandidates("Other.dll"), expected);
    EXPECT_EQ(LibraryCandidates("Other.DLL"), expected);
    EXPECT_EQ(LibraryCandidates("Other"), expected);

    const std::vector<std::string> soName = {dir + "/libm.so.6", dir + "/../lib/libm.so.6", "libm.so.6"};
    // A name with another extension is used unchanged, but it is still tried in all three places.
    EXPECT_EQ(LibraryCandidates("libm.so.6"), soName);  // another extension: the name as it stands
}

TEST(DynamicLibrary, NamesWithASlashStandAsTheyAre)
{
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", "/opt/wall/libksvvwd_variant.so");
    // A name containing a slash is one candidate taken as written, even with a .dll extension. An
    // empty or null name gives no candidates.
    EXPECT_EQ(LibraryCandidates("/usr/lib/x/ksvvwd.dll"), std::vector<std::string>{"/usr/lib/x/ksvvwd.dll"});
    EXPECT_EQ(LibraryCandidates("./libfoo.so"), std::vector<std::string>{"./libfoo.so"});
    EXPECT_TRUE(LibraryCandidates("").empty());
    EXPECT_TRUE(LibraryCandidates(nullptr).empty());
}

TEST(DynamicLibrary, MissingLibrariesGiveNull)
{
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", nullptr);
    EXPECT_EQ(LoadLibraryA("/nonexistent/folder/libpanoply_nothing.so"), nullptr);
    EXPECT_EQ(LoadLibraryA("panoply_no_such_library.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(DynamicLibrary, LoadsByPathAndResolvesASymbol)
{
    const std::string libm = LibmPath();
    ASSERT_FALSE(libm.empty());
    ASSERT_NE(libm.find('/'), std::string::npos);
    HMODULE m = LoadLibraryA(libm.c_str());
    ASSERT_NE(m, nullptr) << libm;
    // GetProcAddress returns a plain address, which is cast to the function type before it is
    // called.
    auto fn = reinterpret_cast<Doubler>(GetProcAddress(m, "sqrt"));
    ASSERT_NE(fn, nullptr);
    EXPECT_DOUBLE_EQ(fn(16.0), 4.0);
    EXPECT_EQ(GetProcAddress(m, "panoply_no_such_symbol"), nullptr);
    EXPECT_EQ(GetProcAddress(m, nullptr), nullptr);
    // FreeLibrary returns true when the handle is released.
    EXPECT_TRUE(FreeLibrary(m));
}

TEST(DynamicLibrary, LoadsABareNameThroughTheSearchPath)
{
    HMODULE m = LoadLibraryA("libm.so.6");
    ASSERT_NE(m, nullptr);
    EXPECT_NE(GetProcAddress(m, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(m));
}

TEST(DynamicLibrary, WallNameLoadsThePathInTheVariable)
{
    const std::string libm = LibmPath();
    ASSERT_FALSE(libm.empty());
    // Pointing the variable at libm makes the wall's name load libm, which shows the variable's
    // path is tried first.
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", libm.c_str());
    HMODULE m = LoadLibraryA("KSVVWD.DLL");
    ASSERT_NE(m, nullptr);
    auto fn = reinterpret_cast<Doubler>(GetProcAddress(m, "sqrt"));
    ASSERT_NE(fn, nullptr);
    EXPECT_DOUBLE_EQ(fn(9.0), 3.0);
    EXPECT_TRUE(FreeLibrary(m));
}

// Set in the copy of this program that the test below runs in a folder of its own.
constexpr const char* kIsolatedRun = "PANOPLY_TEST_LOADER_ISOLATED";

TEST(DynamicLibrary, AMissingPathInTheVariableIsPassedOver)
{
    ScopedEnv env("PANOPLY_VWAPI_LIBRARY", "/nonexistent/folder/libksvvwd.so");
    // It stays first in the list, but LoadLibraryA only opens candidates that exist.
    EXPECT_EQ(LibraryCandidates("ksvvwd.dll").front(), "/nonexistent/folder/libksvvwd.so");
    const std::string dir = ExecutableFolder();
    // Only the copy started below has kIsolatedRun set, so this branch runs in the child process.
    if (std::getenv(kIsolatedRun)) {
        // Nothing beside the program: only the search path is left, which holds no wall.
        ASSERT_FALSE(std::filesystem::exists(dir + "/libksvvwd.so"));
        ASSERT_FALSE(std::filesystem::exists(dir + "/../lib/libksvvwd.so"));
        EXPECT_EQ(LoadLibraryA("ksvvwd.dll"), nullptr);
        return;
    }
    // The build holds a simulated wall beside this program: the loading half runs
    // in a copy of it in a folder without one.
    platformtest::TempFolder temp;
    // The copy sits in temp/bin, so its ../lib candidate points at temp/lib, which is never
    // created.
    const std::string copy = temp.File("bin/platform_tests");
    std::filesystem::create_directories(temp.File("bin"));
    std::filesystem::copy_file(ExecutablePath(), copy);
    // The child started by popen inherits this process's environment, including both this variable
    // and PANOPLY_VWAPI_LIBRARY.
    ScopedEnv isolated(kIsolatedRun, "1");
    // The path is quoted for the shell, the filter runs only this test, and 2>&1 sends the child's
    // error output into the captured text.
    const std::string command =
        "'" + copy + "' --gtest_filter=DynamicLibrary.AMissingPathInTheVariableIsPassedOver 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until fread returns 0, at the child's end of output.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, run))
        output.append(buffer, n);
    // pclose returns the child's wait status, which is 0 only for a normal exit with code 0.
    const int status = pclose(run);
    EXPECT_EQ(status, 0) << output;
    // The count checks that the filter matched and passed exactly this one test, not zero tests.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(DynamicLibrary, NullModule)
{
    // A null module gives a null symbol, and releasing it reports failure.
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}
