// The layout viewer's page, opened on a layout file with its scripts run in
// node (tests/layouts/viewer/page-shows.js stands in for the browser's page):
// it lists the windows a load restores, each with its input's description,
// and names the windows the load skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string SourceDir()
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    return source ? source : ".";
}

// What the page shows for the file: its summary, then its table's rows.
std::string PageShows(const std::string& file, int* status)
{
    const std::string command = "timeout 120 node '" + SourceDir() + "/tests/layouts/viewer/page-shows.js' '" +
                                SourceDir() + "/resources/viewer' '" + SourceDir() + "/tests/layouts/files/" + file +
                                "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    *status = pclose(pipe);
    return output;
}

TEST(LayoutViewerPage, ListsTheRestoredWindowsAndNamesTheSkippedOnes)
{
    const struct {
        const char* file;
        std::string shown;
    } cases[] = {
        // A camera record skipped; the second window of input 0 gives both its description.
        {"viewer/line-form-21.sav",
         "line-form-21.sav: layout version 2.1, 3 window(s) that a load restores on a wall with their inputs; the "
         "grid marks areas of 1920 x 1080 pixels. 1 more window(s) of the file are not restored: input 1 (IP camera "
         "window).\n"
         "#|Input|Left|Top|Width|Height|Frame rate|Prescale|Source region|Description\n"
         "1|0|0|0|640|360|full|320 x 180|whole input|Front again\n"
         "2|1|640|0|640|360|full|320 x 180|whole input|\n"
         "3|0|1280|0|640|360|full|320 x 180|whole input|Front again\n"},
        // WindowCount far beyond the two sections the file holds.
        {"viewer/count-beyond-sections-21c.sav",
         "count-beyond-sections-21c.sav: layout version 2.1c, 2 window(s) that a load restores on a wall with their "
         "inputs; the grid marks areas of 1920 x 1080 pixels.\n"
         "#|Input|Left|Top|Width|Height|Frame rate|Prescale|Source region|Description\n"
         "1|0|0|0|960|540|full|none|whole input|Left half\n"
         "2|1|960|0|960|540|30|640 x 512|0, 0, 640, 512|Right half\n"},
    };
    for (const auto& c : cases) {
        int status = 0;
        const std::string shown = PageShows(c.file, &status);
        ASSERT_EQ(status, 0) << "node (installed by scripts/deps): " << shown;
        EXPECT_EQ(shown, c.shown) << c.file;
    }
}

}  // namespace
