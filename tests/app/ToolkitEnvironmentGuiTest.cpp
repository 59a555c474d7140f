// The toolkit as the tests (and the program) start it loads no OpenGL renderer.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include "tests/gui/GuiTestSupport.h"

namespace {

// The files of an OpenGL renderer mapped into this process, one a line.
std::string OpenGLMappings()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const std::string file = line.substr(line.find_last_of(' ') + 1);
        for (const char* part : {"_dri.so", "libLLVM", "libgallium", "libGLX_mesa"})
            if (file.find(part) != std::string::npos)
                files.insert(file);
    }
    std::string found;
    for (const std::string& file : files)
        found += file + "\n";
    return found;
}

}  // namespace

TEST(ToolkitEnvironment, AShownWindowLoadsNoOpenGLRenderer)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "no OpenGL", wxPoint(10, 10), wxSize(200, 100));
    frame->Show();
    PumpEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(OpenGLMappings(), "");
    frame->Destroy();
    PumpEvents();
}
