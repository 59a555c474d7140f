/*
 * Checks include lines against folder rules without compiling anything. FindLayerFaults walks each
 * rule's folder and reads the lines of each source and header that match an include pattern. It
 * resolves the named header to a path relative to the tree and reports it when the header lies
 * under a rule's folder that the file's own rule does not allow. RuleOf picks the longest matching
 * folder for both file and header, so a nested folder such as platform/gui keeps its own rule.
 * Headers under no rule are never reported. Faults come back sorted, so directory order does not
 * change the result.
 */
#include "LayerIncludes.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// The folder of the rules that holds path (relative to the tree): the longest
// match, so that platform/gui/X.h belongs to platform/gui, not platform.
const LayerRule* RuleOf(const std::string& path, const std::vector<LayerRule>& rules)
{
    const LayerRule* best = nullptr;
    for (const LayerRule& rule : rules) {
        // The trailing slash keeps "platformx/A.h" out of "platform". For "platform/gui/X.h", both
        // "platform/" and "platform/gui/" match, and the longer one wins. With no match, the
        // result is null.
        const std::string prefix = rule.folder + "/";
        if (path.compare(0, prefix.size(), prefix) == 0 && (!best || rule.folder.size() > best->folder.size())) {
            best = &rule;
        }
    }
    return best;
}

bool IsSourceOrHeader(const fs::path& path)
{
    static const char* const kExtensions[] = {".h", ".hpp", ".inl", ".c", ".cc", ".cpp"};
    const std::string extension = path.extension().string();
    // Extensions are compared exactly, so ".H" or "x.h.in" is not read.
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

// The header an include names, relative to the tree: beside the including
// file when it is there (quoted form), else from the tree's root.
std::string ResolveInclude(const fs::path& root, const fs::path& fileDir, const std::string& name, bool quoted)
{
    if (quoted) {
        // lexically_normal folds "..": from layouts, "../wall/WallState.h" becomes
        // "wall/WallState.h". Angle-bracket includes, and quoted ones with nothing beside the
        // file, are normalized as written, so <wx/window.h> stays "wx/window.h" and falls under no
        // rule.
        const fs::path beside = (fileDir / name).lexically_normal();
        if (fs::exists(root / beside)) {
            return beside.generic_string();
        }
    }
    return fs::path(name).lexically_normal().generic_string();
}

bool MayUse(const LayerRule& rule, const std::string& header, const LayerRule& headerRule)
{
    // The file's own folder is allowed even when mayUse is empty, so a platform file may include
    // platform headers.
    if (headerRule.folder == rule.folder) {
        return true;
    }
    // A mayUse entry either names a folder, compared with the header's rule folder, or names one
    // header, compared with its whole path; wallsim's wallapi entries are of the second kind.
    return std::find(rule.mayUse.begin(), rule.mayUse.end(), headerRule.folder) != rule.mayUse.end() ||
           std::find(rule.mayUse.begin(), rule.mayUse.end(), header) != rule.mayUse.end();
}

std::string Describe(const LayerRule& rule)
{
    std::string text = rule.folder + " may use ";
    if (rule.mayUse.empty()) {
        return text + "nothing of ours";
    }
    for (std::size_t i = 0; i < rule.mayUse.size(); ++i) {
        // Entries are joined with ", " in rule order, giving e.g. "wallapi may use platform,
        // util".
        text += (i ? ", " : "") + rule.mayUse[i];
    }
    return text;
}

}  // namespace

std::string LayerFault::Text() const { return file + ": includes " + header + " (" + rule + ")"; }

const std::vector<LayerRule>& ProgramLayers()
{
    // Built once, on the first call. A subfolder does not inherit its parent's rights: a file in
    // platform/gui belongs only to platform/gui, which is why that rule lists platform.
    static const std::vector<LayerRule> kLayers = {
        {"platform", {}},
        {"platform/gui", {"platform"}},
        {"util", {}},
        {"wallapi", {"platform", "util"}},
        {"wall", {"platform", "platform/gui", "util", "wallapi"}},
        {"panels", {"platform", "platform/gui", "util", "wallapi", "wall"}},
        {"layouts", {"platform", "platform/gui", "util", "wallapi", "wall"}},
        {"remote", {"platform", "platform/gui", "util", "wallapi", "wall", "panels", "layouts"}},
        {"app", {"platform", "platform/gui", "util", "wallapi", "wall", "panels", "layouts", "remote"}},
        // The simulated wall shares only the library's own records, codes and
        // entry points with the program, never the binding that calls it.
        {"wallsim", {"platform", "util", "wallapi/VwCodes.h", "wallapi/VwRecords.h", "wallapi/VwEntryPoints.h"}},
    };
    return kLayers;
}

std::vector<LayerFault> FindLayerFaults(const fs::path& root, const std::vector<LayerRule>& rules)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::vector<LayerFault> faults;
    for (const LayerRule& folderRule : rules) {
        // A folder missing from the tree is skipped, so a tree with only some folders is checked
        // without error.
        if (!fs::is_directory(root / folderRule.folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folderRule.folder)) {
            if (!entry.is_regular_file() || !IsSourceOrHeader(entry.path())) {
                continue;
            }
            const fs::path relative = entry.path().lexically_relative(root);
            const std::string file = relative.generic_string();
            // Never null, since the file lies under folderRule's folder. Every walk is recursive,
            // so platform's walk also reaches platform/gui, and those files are read only under
            // their own rule.
            const LayerRule* rule = RuleOf(file, rules);
            if (rule != &folderRule) {
                continue;  // a subfolder with rules of its own, read under those
            }
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, match, kInclude)) {
                    continue;
                }
                const std::string header =
                    ResolveInclude(root, relative.parent_path(), match[2].str(), match[1].str() == "\"");
                const LayerRule* headerRule = RuleOf(header, rules);
                // A null headerRule means a header under no rule's folder. A header included twice
                // in one file is reported twice.
                if (headerRule && !MayUse(*rule, header, *headerRule)) {
                    faults.push_back({file, header, Describe(*rule)});
                }
            }
        }
    }
    // The rule text depends only on the file, so file and header settle every order.
    std::sort(faults.begin(), faults.end(), [](const LayerFault& a, const LayerFault& b) {
        return std::tie(a.file, a.header) < std::tie(b.file, b.header);
    });
    return faults;
}
