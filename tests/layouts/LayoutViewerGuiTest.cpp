// The layout viewer of a package shows what a load restores: the same files
// (tests/layouts/files and its viewer folder: every form, the number rules,
// the skipped windows, the text limits) restored by the program on the
// simulated wall (four inputs, 0 to 3, of 1920 x 1080) and read by the
// viewer's reader in node give the same windows, places, rates, prescales,
// source regions and descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

std::string SourceDir()
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    return source ? source : ".";
}

// Every layout file of the fixture folders, in name order.
std::vector<std::string> FixtureFiles()
{
    std::vector<std::string> files;
    for (const char* folder : {"/tests/layouts/files", "/tests/layouts/files/viewer"})
        for (const auto& entry : fs::directory_iterator(SourceDir() + folder))
            if (entry.is_regular_file() && entry.path().extension() == ".sav")
                files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The windows a load left open, one line each, as the viewer's lines give them.
std::vector<std::string> OpenWindowLines()
{
    std::vector<std::string> lines;
    for (StreamFrame* frame : g_frameList) {
        const int input = static_cast<int>(frame->m_input);
        RECT region{0, 0, 0, 0};
        g_vwAPI->GetWindowCrop(input, frame->GetHWND(), &region);
        const char* description = g_vwAPI->GetStreamDescription(input);
        const wxPoint at = frame->GetPosition();
        const wxSize size = frame->GetSize();
        std::string line;
        for (long value : {static_cast<long>(input), static_cast<long>(at.x), static_cast<long>(at.y),
                           static_cast<long>(size.x), static_cast<long>(size.y), static_cast<long>(frame->m_frameRate),
                           static_cast<long>(frame->m_prescaleWidth), static_cast<long>(frame->m_prescaleHeight),
                           static_cast<long>(region.left), static_cast<long>(region.top),
                           static_cast<long>(region.right), static_cast<long>(region.bottom)})
            line += (line.empty() ? "" : " ") + std::to_string(value);
        lines.push_back(line + "|" + (description ? description : ""));
    }
    return lines;
}

// What the viewer's reader says a load of each file restores, by file. The
// run is bounded, so that a reader that loops fails here rather than hangs.
std::map<std::string, std::vector<std::string>> ViewerLines(const std::vector<std::string>& files, std::string* error)
{
    std::string command = "timeout 120 node '" + SourceDir() + "/tests/layouts/viewer/restored-windows.js' '" +
                          SourceDir() + "/resources/viewer/layout-reader.js'";
    for (const std::string& file : files)
        command += " '" + file + "'";
    std::map<std::string, std::vector<std::string>> windows;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        *error = "cannot run node";
        return windows;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    if (status != 0) {
        *error = "node (installed by scripts/deps) failed with " + std::to_string(status) + ":\n" + output;
        return windows;
    }
    std::string file;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        at = end == std::string::npos ? output.size() : end + 1;
        if (line.compare(0, 5, "file ") == 0) {
            file = line.substr(5);
            windows[file];
        } else {
            windows[file].push_back(line);
        }
    }
    return windows;
}

// A viewer's line with its source region as the wall takes it: a region
// outside the input's picture (which only the wall knows) shows the whole input.
std::string AsTheWallTakesIt(const std::string& line)
{
    std::istringstream values(line.substr(0, line.find('|')));
    std::vector<long> v;
    for (long value; values >> value;)
        v.push_back(value);
    if (v.size() != 12)
        return line;
    const StreamRecord record = g_vwAPI->GetStreamRecord(static_cast<int>(v[0]));
    const bool inside =
        v[8] >= 0 && v[8] < v[10] && v[10] <= record.width && v[9] >= 0 && v[9] < v[11] && v[11] <= record.height;
    if (inside)
        return line;
    std::string shown;
    for (std::size_t i = 0; i < v.size(); ++i)
        shown += (i ? " " : "") + std::to_string(i >= 8 ? 0 : v[i]);
    return shown + line.substr(line.find('|'));
}

class LayoutViewerTest : public MainWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartOnWall("four-full-hd-inputs.ini")); }
};

TEST_F(LayoutViewerTest, ShowsTheWindowsTheProgramRestoresFromEachFile)
{
    const std::vector<std::string> files = FixtureFiles();
    ASSERT_GT(files.size(), 10u);
    std::string error;
    const std::map<std::string, std::vector<std::string>> viewer = ViewerLines(files, &error);
    ASSERT_TRUE(error.empty()) << error;
    const long inputs = static_cast<long>(g_vwAPI->GetStreamCount());
    for (const std::string& file : files) {
        g_mainFrame->RestoreLayout(wxString::FromUTF8(file));
        PumpEvents();
        const auto shown = viewer.find(file);
        ASSERT_NE(shown, viewer.end()) << file;
        // Only the wall knows which inputs it has: the fixtures name none
        // beyond them, so every window the viewer shows is one a load opens.
        std::vector<std::string> lines;
        for (const std::string& line : shown->second) {
            EXPECT_LT(std::stol(line), inputs) << file << ": " << line;
            lines.push_back(AsTheWallTakesIt(line));
        }
        EXPECT_EQ(lines, OpenWindowLines()) << file;
    }
}

}  // namespace
