/*
 * Tests the include checker in two ways. One run covers the real source tree found through
 * PANOPLY_SOURCE_DIR and reports each fault as a failure of its own. Two runs cover small trees
 * written into a temporary folder, whose files matter only through their include lines. The
 * expected faults are written in the same "file: includes header (rule)" form that
 * LayerFault::Text gives, so a mismatch shows as differing strings. Between them, the trees cover
 * the quoted form found beside the file, headers under no rule, spacing around '#', paths with
 * "..", files that are not sources, and each folder's allowed and refused includes.
 */
#include "LayerIncludes.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    // Parent folders first. The stream is a temporary, so the file is closed at the end of the
    // statement.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<std::string> Texts(const std::vector<LayerFault>& faults)
{
    std::vector<std::string> texts;
    for (const LayerFault& fault : faults) {
        texts.push_back(fault.Text());
    }
    return texts;
}

// Every folder of the program includes only headers of the folders below it.
TEST(LayerIncludes, TheTreeIncludesOnlyDownward)
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    ASSERT_TRUE(source) << "PANOPLY_SOURCE_DIR is not set";
    // Missing folders are skipped without error, so a wrong variable would walk nothing and pass;
    // a file known to be in the tree rules that out.
    ASSERT_TRUE(fs::is_regular_file(fs::path(source) / "app/tsFrame.h")) << source << " is not the source tree";

    for (const LayerFault& fault : FindLayerFaults(source, ProgramLayers())) {
        // One failure per fault lists every bad include, not only the first.
        ADD_FAILURE() << fault.Text();
    }
}

// A tree of every layer with allowed includes of each kind and one upward
// include: the checker reports that one, in the form the tree test prints.
TEST(LayerIncludes, ReportsTheOneUpwardIncludeOfATree)
{
    TempDir tree;
    const fs::path root = tree.Path();
    WriteFile(root / "platform/Rect.h", "#pragma once\n#include <cstdint>\n");
    // Found beside the file, so it resolves to platform/Rect.h, its own folder.
    WriteFile(root / "platform/Rect.cpp", "#include \"Rect.h\"\n");
    // platform/gui may use platform, and the toolkit header falls under no rule.
    WriteFile(root / "platform/gui/Calls.h", "#include \"platform/Rect.h\"\n#include <wx/window.h>\n");
    WriteFile(root / "wallapi/VwCodes.h", "#include \"platform/Rect.h\"\n");
    WriteFile(root / "wall/StreamFrame.h", "#include \"wallapi/VwCodes.h\"\n#include \"platform/gui/Calls.h\"\n");
    // Leading spaces and spaces around '#' still match the pattern.
    WriteFile(root / "panels/CreatePanel.cpp", "  #  include \"wall/StreamFrame.h\"\n");
    // panels/CreatePanel.h is not in this tree; a rooted include needs no file to resolve, and app
    // may use panels.
    WriteFile(root / "app/tsFrame.h", "#include \"panels/CreatePanel.h\"\n#include \"wall/StreamFrame.h\"\n");
    // StreamFrame.h resolves beside it into wall; the include of app is the only one going upward.
    WriteFile(root / "wall/StreamMenu.cpp", "#include \"StreamFrame.h\"\n// the menu\n#include \"app/tsFrame.h\"\n");
    // Same include, but a .txt file is never read.
    WriteFile(root / "wall/notes.txt", "#include \"app/tsFrame.h\"\n");

    EXPECT_EQ(Texts(FindLayerFaults(root, ProgramLayers())),
              std::vector<std::string>{
                  "wall/StreamMenu.cpp: includes app/tsFrame.h (wall may use platform, platform/gui, util, wallapi)"});
}

// The rules' edges: the ground includes nothing of ours, platform/gui sits
// above platform, panels and layouts stay apart, the simulated wall takes only
// the library's own headers from wallapi, and a relative path is followed.
TEST(LayerIncludes, ReportsEachIncludeTheFolderMayNotUse)
{
    TempDir tree;
    const fs::path root = tree.Path();
    // Every header is written first, because a quoted include is resolved beside its file only
    // when the file exists there. Without wall/WallState.h, layouts/B.cpp's "../wall/WallState.h"
    // would stay unresolved, fall under no rule, and never be checked.
    for (const char* header : {"platform/Event.h", "platform/gui/Calls.h", "util/StringHelp.h", "wallapi/VwCodes.h",
                               "wallapi/VwRecords.h", "wallapi/vwAPIClass.h", "wall/WallState.h", "panels/Tiling.h",
                               "layouts/LayoutFile.h", "remote/CycleFile.h", "app/tsFrame.h", "wallsim/Wall.h"}) {
        WriteFile(root / header, "#pragma once\n");
    }
    struct Case {
        const char* file;
        const char* include;
        const char* fault;  // empty when allowed
    };
    // Most folders have an allowed case and a refused one. wallsim/A.cpp passes with a wallapi
    // header its rule lists, while B.cpp is refused one from the same folder that it does not
    // list.
    const Case cases[] = {
        {"platform/A.cpp", "platform/gui/Calls.h", "platform may use nothing of ours"},
        {"platform/B.cpp", "util/StringHelp.h", "platform may use nothing of ours"},
        {"platform/gui/A.cpp", "platform/Event.h", ""},
        {"platform/gui/B.cpp", "wallapi/VwCodes.h", "platform/gui may use platform"},
        {"util/A.cpp", "platform/Event.h", "util may use nothing of ours"},
        {"wallapi/A.cpp", "util/StringHelp.h", ""},
        {"wallapi/B.cpp", "wall/WallState.h", "wallapi may use platform, util"},
        {"panels/A.cpp", "layouts/LayoutFile.h", "panels may use platform, platform/gui, util, wallapi, wall"},
        {"layouts/A.cpp", "panels/Tiling.h", "layouts may use platform, platform/gui, util, wallapi, wall"},
        {"layouts/B.cpp", "../wall/WallState.h", ""},
        {"layouts/C.cpp", "../app/tsFrame.h", "layouts may use platform, platform/gui, util, wallapi, wall"},
        {"remote/A.cpp", "layouts/LayoutFile.h", ""},
        {"remote/B.cpp", "app/tsFrame.h",
         "remote may use platform, platform/gui, util, wallapi, wall, panels, layouts"},
        {"app/A.cpp", "remote/CycleFile.h", ""},
        {"app/B.cpp", "wallsim/Wall.h",
         "app may use platform, platform/gui, util, wallapi, wall, panels, layouts, remote"},
        {"wallsim/A.cpp", "wallapi/VwRecords.h", ""},
        {"wallsim/B.cpp", "wallapi/vwAPIClass.h",
         "wallsim may use platform, util, wallapi/VwCodes.h, wallapi/VwRecords.h, wallapi/VwEntryPoints.h"},
        {"wallsim/C.cpp", "platform/gui/Calls.h",
         "wallsim may use platform, util, wallapi/VwCodes.h, wallapi/VwRecords.h, wallapi/VwEntryPoints.h"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        WriteFile(root / c.file, std::string("#include \"") + c.include + "\"\n");
        // Only cases with a fault text add an expected line.
        if (*c.fault) {
            // A "../" include is reported by its normalized path, so layouts/C.cpp's
            // "../app/tsFrame.h" is expected as "app/tsFrame.h"; other includes are reported as
            // written, which is already their rooted form.
            const std::string header = (fs::path(c.file).parent_path() / c.include).lexically_normal().generic_string();
            const bool relative = std::string(c.include).rfind("../", 0) == 0;
            expected.push_back(std::string(c.file) + ": includes " + (relative ? header : c.include) + " (" + c.fault +
                               ")");
        }
    }
    // Sorting whole texts gives the checker's order: each file holds one include, and no file name
    // here is a prefix of another.
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(Texts(FindLayerFaults(root, ProgramLayers())), expected);
}

}  // namespace
