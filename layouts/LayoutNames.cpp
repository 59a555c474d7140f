/*
 * Scans the folder once, keeps every entry name that ends in ".sav" with that ending removed, and
 * sorts the result. readable is cleared first and set only once the whole scan has finished
 * without error.
 */
#include "LayoutNames.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char kLayoutEnding[] = ".sav";

}  // namespace

std::vector<std::string> ListLayoutNamesInFolder(const std::string& folder, bool* readable)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (readable)
        *readable = false;
    std::error_code error;
    fs::directory_iterator entry(folder.empty() ? std::string(".") : folder, error);
    if (error)
        return names;
    // sizeof also counts the terminating null, hence the minus one: 4 for ".sav". An entry named
    // exactly ".sav" yields an empty name.
    const std::size_t endingLength = sizeof kLayoutEnding - 1;
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (name.size() >= endingLength && name.compare(name.size() - endingLength, endingLength, kLayoutEnding) == 0)
            names.push_back(name.substr(0, name.size() - endingLength));
    }
    // An error during the scan drops the names already gathered, so a partial list is never
    // returned.
    if (error) {
        names.clear();
        return names;
    }
    // The folder yields its entries in no set order.
    std::sort(names.begin(), names.end());
    if (readable)
        *readable = true;
    return names;
}
