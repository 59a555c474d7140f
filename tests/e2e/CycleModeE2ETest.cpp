// "/cycle" as an unattended run starts it: the cycle file beside the
// executable, the first run's windows at (0,0) and the placement message
// answered, the cameras re-attached on every later run in the simulated wall's
// log; and without the file, "No" ends the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

const char* const kPlaceCaption = "Panoply-Manager ** Place Windows **";
const char* const kMissingCaption = "Panoply-Manager File Not Found";

// Inputs 1 and 2 (ids 411, 412) on an IP board in the D1 mode, 3 and 4 (521,
// 522) on one in the dynamic mode.
const char* const kTwoSections =
    "[General]\r\n"
    "SectionCount=2\r\n"
    "CycleTime=1\r\n"
    "Delay=0\r\n"
    "[Test1]\r\n"
    "Cam1=1|10.0.0.11|554|12|rtsp / Tcp|2|1\r\n"
    "Cam2=3|10.0.0.21|0|12|RTP|1|0\r\n"
    "[Test2]\r\n"
    "Cam1=2|10.0.0.12|8080|12|HTTP|0|3\r\n";

class CycleModeE2ETest : public OperatorTest {
protected:
    void StartCycling()
    {
        ProgramOptions options;
        options.wallConfig = E2ESourceDir() + "/tests/walls/cycle.ini";
        options.fromProgramFolder = true;
        options.arguments = {"/cycle"};
        std::string error;
        ASSERT_TRUE(run.Start(options, &error)) << error;
    }

    void WriteCycleFile(const std::string& text)
    {
        std::filesystem::create_directories(run.ProgramFolder() + "/Cycling");
        std::ofstream(run.ProgramFolder() + "/Cycling/Tests.ini", std::ios::binary) << text;
    }

    // Answers the box with a key sent to it.
    void Answer(const std::string& caption, const std::string& key)
    {
        TopWindow box;
        ASSERT_TRUE(WaitForWindow(caption, 20s, &box)) << "no box \"" << caption << "\"; " << Report();
        Xdotool("windowfocus --sync " + std::to_string(box.id));
        Keys(key);
        ASSERT_TRUE(WaitFor([&] { return ShownWindows(caption).empty(); }, 5s)) << "the box stays; " << Report();
    }

    // Each AttachCameraEx of the calls with its record, and each SetStream, by
    // id, from the n-th AttachCameraEx on (counted from 1; none when the
    // calls hold fewer).
    static std::vector<std::string> CameraCalls(const std::vector<LoggedCall>& calls, int fromAttach = 1)
    {
        std::vector<std::string> out;
        int attaches = 0;
        for (const LoggedCall& call : calls) {
            if (call.name == "AttachCameraEx")
                ++attaches;
            if (attaches < fromAttach)
                continue;
            if (call.name == "AttachCameraEx")
                out.push_back("camera " + call.Arg("id") + " " + call.Arg("ip") + ":" + call.Arg("port") +
                              " type=" + call.Arg("type") + " protocol=" + call.Arg("protocol") +
                              " format=" + call.Arg("format") + " channel=" + call.Arg("channel"));
            else if (call.name == "SetStream")
                out.push_back("apply " + call.Arg("id"));
        }
        return out;
    }

    static int CameraAttaches(const std::vector<LoggedCall>& calls)
    {
        int n = 0;
        for (const LoggedCall& call : calls)
            n += call.name == "AttachCameraEx";
        return n;
    }

    // The hidden main window, closed as the window manager's close does.
    void CloseHiddenProgram()
    {
        for (const TopWindow& w : screen.WindowsOf(run.Pid(), true))
            if (w.title == kMainTitle)
                screen.SendDeleteWindow(w.id);
        const ProgramEnd end = run.WaitForExit(20s);
        EXPECT_TRUE(end.ended && end.exited && end.code == 0) << end.Describe() << "\n" << run.Stderr();
    }
};

TEST_F(CycleModeE2ETest, FirstRunPlacesTheWindowsAndLaterRunsReattachTheCameras)
{
    WriteCycleFile(kTwoSections);
    StartCycling();

    // The first run opened Test1's windows at (0,0), then asks for the placement.
    TopWindow box;
    ASSERT_TRUE(WaitForWindow(kPlaceCaption, 20s, &box)) << Report();
    for (const char* title : {"Input 1", "Input 3"}) {
        const std::vector<TopWindow> shown = ShownWindows(title);
        ASSERT_EQ(shown.size(), 1u) << title << "; " << Report();
        EXPECT_EQ(XwininfoGeometry(shown[0].id), (Geometry{0, 0, 400, 300})) << title;
    }
    EXPECT_TRUE(ShownWindows(kMainTitle).empty()) << "the main window stays hidden";
    const std::vector<std::string> first = CameraCalls(run.WallLog());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "camera 411 10.0.0.11:554 type=12 protocol=0x60 format=2 channel=1");
    Answer(kPlaceCaption, "Return");

    // A second later Test2, a second after that Test1 again, each with its
    // cameras; the windows that stand get their records again.
    std::vector<LoggedCall> calls;
    ASSERT_TRUE(WaitFor(
        [&] {
            calls = run.WallLog();
            return CameraAttaches(calls) >= 6;
        },
        10s))
        << Report();
    std::vector<std::string> later = CameraCalls(calls, 3);
    later.resize(std::min<std::size_t>(later.size(), 6));
    EXPECT_EQ(later, (std::vector<std::string>{"camera 412 10.0.0.12:8080 type=12 protocol=0x100 format=0 channel=3",
                                               "camera 411 10.0.0.11:554 type=12 protocol=0x60 format=2 channel=1",
                                               "apply 411",
                                               "camera 521 10.0.0.21:0 type=12 protocol=0x1 format=1 channel=0",
                                               "apply 521",
                                               "camera 412 10.0.0.12:8080 type=12 protocol=0x100 format=0 channel=3"}));
    // No placement message again, and no new window.
    EXPECT_TRUE(ShownWindows(kPlaceCaption).empty());
    EXPECT_EQ(ShownWindows("Input 1").size() + ShownWindows("Input 3").size(), 2u);
    EXPECT_TRUE(ShownWindows("Input 2").empty());
    CloseHiddenProgram();
}

TEST_F(CycleModeE2ETest, WithoutTheFileNoEndsTheMode)
{
    StartCycling();
    // "No" by its mnemonic.
    Answer(kMissingCaption, "alt+n");
    // A file written now is never looked for: no window, no question again.
    WriteCycleFile(kTwoSections);
    std::this_thread::sleep_for(6s);
    EXPECT_TRUE(ShownWindows(kMissingCaption).empty()) << Report();
    EXPECT_TRUE(ShownWindows("Input 1").empty()) << Report();
    EXPECT_TRUE(ShownWindows(kPlaceCaption).empty()) << Report();
    EXPECT_EQ(CameraCalls(run.WallLog()), std::vector<std::string>());
    CloseHiddenProgram();
}

}  // namespace
