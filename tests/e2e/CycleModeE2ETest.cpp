// "/cycle" as an unattended run starts it: the cycle file beside the
// executable, the first run's windows at (0,0) and the placement message
// answered, the cameras re-attached on every later run in the simulated wall's
// log; the windows placed by the operator while the message is up, with and
// without a window manager; and without the file, "No" ends the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
    void StartCycling(const std::string& wall = "cycle.ini")
    {
        ProgramOptions options;
        options.wallConfig = E2ESourceDir() + "/tests/walls/" + wall;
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
    EXPECT_EQ(later, (std::vector<std::string>{
                         "camera 412 10.0.0.12:8080 type=12 protocol=0x100 format=0 channel=3",
                         "camera 411 10.0.0.11:554 type=12 protocol=0x60 format=2 channel=1", "apply 411",
                         "camera 521 10.0.0.21:0 type=12 protocol=0x1 format=1 channel=0", "apply 521",
                         "camera 412 10.0.0.12:8080 type=12 protocol=0x100 format=0 channel=3"}));
    // No placement message again, and no new window.
    EXPECT_TRUE(ShownWindows(kPlaceCaption).empty());
    EXPECT_EQ(ShownWindows("Input 1").size() + ShownWindows("Input 3").size(), 2u);
    EXPECT_TRUE(ShownWindows("Input 2").empty());
    CloseHiddenProgram();
}

// The stream windows of the first run, bottom of the stacking order first.
std::vector<TopWindow> StreamWindows(const std::vector<TopWindow>& windows)
{
    std::vector<TopWindow> out;
    for (const TopWindow& w : windows)
        if (w.title.rfind("Input ", 0) == 0)
            out.push_back(w);
    return out;
}

// Each SetStream of the calls from the mark on: "id outputBounds".
std::vector<std::string> SentBounds(const std::vector<LoggedCall>& calls, std::size_t mark)
{
    std::vector<std::string> out;
    for (std::size_t i = mark; i < calls.size(); ++i)
        if (calls[i].name == "SetStream")
            out.push_back(calls[i].Arg("id") + " " + calls[i].Arg("outputBounds"));
    return out;
}

bool Holds(const std::vector<std::string>& sent, const std::string& entry)
{
    return std::find(sent.begin(), sent.end(), entry) != sent.end();
}

class CycleModePlacementE2ETest : public CycleModeE2ETest, public ::testing::WithParamInterface<bool> {
protected:
    // Drags one of the windows (their stream ids by title in ids) by (dx, dy)
    // from (grabX, grabY) as a hand that watches it does: each step once the
    // program and the window manager have caught up with the last. False when
    // no window followed to the end; the button is released either way.
    bool DragFollowedBy(const std::vector<TopWindow>& windows, const std::map<std::string, std::string>& ids, int grabX,
                        int grabY, int dx, int dy)
    {
        std::vector<Geometry> starts;
        for (const TopWindow& w : windows)
            starts.push_back(XwininfoGeometry(w.id));
        // Whether one of the windows stands moved from its start by a distance that `by` accepts.
        auto oneMoved = [&](const std::function<bool(int, int)>& by) {
            for (std::size_t i = 0; i < windows.size(); ++i) {
                const Geometry now = XwininfoGeometry(windows[i].id);
                if (by(now.x - starts[i].x, now.y - starts[i].y))
                    return true;
            }
            return false;
        };
        auto moveTo = [](int x, int y) {
            return Xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
        };

        // Onto a window, until the program has seen the pointer come onto its
        // client area (a stream window reads its input's record then). A
        // window is on the screen before the toolkit has laid out its client
        // area, and a press until then goes to the bare frame: no drag starts.
        const std::size_t mark = run.WallLog().size();
        auto arrived = [&] {
            const std::vector<LoggedCall> calls = run.WallLog();
            for (std::size_t i = mark; i < calls.size(); ++i)
                for (const TopWindow& w : windows)
                    if (calls[i].name == "GetStream" && calls[i].Arg("id") == ids.at(w.title))
                        return true;
            return false;
        };
        if (!moveTo(grabX, grabY) || !WaitFor(arrived, 10s))
            return false;

        // The program takes the press when it gets to it, late on a loaded
        // machine, and a drag over by then moves nothing: the release is
        // queued behind the press (the toolkit cancels the window manager's
        // move, and the program's own drag ends on a button that is up). A
        // drag taken up late starts on the next motion: while no window
        // follows, the pointer moves a pixel aside and back.
        constexpr int kSteps = 25;
        const int firstX = grabX + dx / kSteps, firstY = grabY + dy / kSteps;
        bool followed = Xdotool("mousedown 1") && moveTo(firstX, firstY) &&
                        WaitFor(
                            [&] {
                                if (oneMoved([](int mx, int my) { return mx != 0 || my != 0; }))
                                    return true;
                                moveTo(firstX + 1, firstY);
                                moveTo(firstX, firstY);
                                return false;
                            },
                            10s);
        // Let go once the window stands at the end.
        if (followed) {
            MovePointerInSteps(firstX, firstY, grabX + dx, grabY + dy);
            followed = WaitFor([&] { return oneMoved([&](int mx, int my) { return mx == dx && my == dy; }); }, 10s);
        }
        // The drag is over once no one holds the pointer: the window manager
        // ends its move only when it takes the release, and a click before
        // then goes to that move, not to the window under the pointer.
        return Xdotool("mouseup 1") && WaitFor([&] { return !screen.PointerGrabbed(); }, 10s) && followed;
    }
};

// Four outputs of 1920 x 1080 (default-like.ini); inputs 0, 1 and 2 are the
// ids 101, 102 and 205. The operator drags one window onto the bottom-right
// output, nudges another with the arrow keys and closes the third, all while
// the placement message is up; after OK the next run sends each remaining
// window's record with the outputs it stands on now, and none for the closed one.
TEST_P(CycleModePlacementE2ETest, TheWindowsArePlacedWhileThePlacementMessageIsUp)
{
    const bool withWindowManager = GetParam();
    if (withWindowManager) {
        ASSERT_TRUE(display.StartWindowManager()) << display.Error();
    }
    WriteCycleFile(
        "[General]\r\nCycleTime=1\r\n[Test1]\r\n"
        "A=0|0.0.0.0|0|0|RTP|0|0\r\nB=1|0.0.0.0|0|0|RTP|0|0\r\nC=2|0.0.0.0|0|0|RTP|0|0\r\n");
    StartCycling("default-like.ini");
    const std::map<std::string, std::string> ids = {{"Input 0", "101"}, {"Input 1", "102"}, {"Input 2", "205"}};

    TopWindow box;
    ASSERT_TRUE(WaitForWindow(kPlaceCaption, 20s, &box)) << Report();
    std::vector<TopWindow> windows;
    ASSERT_TRUE(WaitFor([&] { return (windows = StreamWindows(screen.WindowsOf(run.Pid()))).size() == 3; }, 10s))
        << Report();

    // The drag: the window on top at the pointer, grabbed in its middle,
    // carried onto the bottom-right output. All three stand at one place, and
    // under a window manager the stacking read now may not yet be the one the
    // pointer meets: the dragged window is the one that moved.
    TopWindow dragged = windows.back();
    const Geometry start = XwininfoGeometry(dragged.id);
    const int grabX = start.x + start.width / 2, grabY = start.y + start.height / 2;
    const int dx = 2600 - start.x, dy = 1500 - start.y;
    EXPECT_TRUE(DragFollowedBy(windows, ids, grabX, grabY, dx, dy)) << "no window followed the drag; " << Report();
    Geometry got;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const TopWindow& w : windows) {
                got = XwininfoGeometry(w.id);
                if (got.x == start.x + dx && got.y == start.y + dy) {
                    dragged = w;
                    return true;
                }
            }
            got = XwininfoGeometry(dragged.id);
            return false;
        },
        5s))
        << dragged.title << " dragged from " << start.Text() << " stands at " << got.Text() << "; " << Report();
    // The program took the move in: the binding sent the input's new outputs.
    const std::string draggedBounds = ids.at(dragged.title) + " 1920,1080,3840,2160";
    EXPECT_TRUE(WaitFor([&] { return Holds(SentBounds(run.WallLog(), 0), draggedBounds); }, 5s))
        << "no SetStream " << draggedBounds << " while the message is up";

    // The keys: the window now on top at (0,0), focused by a click, moved by
    // the arrows.
    windows = StreamWindows(screen.WindowsOf(run.Pid()));
    std::vector<TopWindow> rest;
    for (const TopWindow& w : windows)
        if (w.id != dragged.id)
            rest.push_back(w);
    ASSERT_EQ(rest.size(), 2u) << Report();
    const TopWindow keyed = rest.back(), closed = rest.front();
    const Geometry keyedStart = XwininfoGeometry(keyed.id);
    ASSERT_TRUE(ClickAt(keyedStart.x + 50, keyedStart.y + 50));
    if (!withWindowManager) {
        ASSERT_TRUE(Xdotool("windowfocus --sync " + std::to_string(keyed.id)));
    }
    ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == std::to_string(keyed.id) + "\n"; }, 5s))
        << keyed.title << " did not get the focus; " << Report();
    Keys("Right", 3);
    Keys("Down", 2);
    EXPECT_TRUE(WaitFor(
        [&] {
            got = XwininfoGeometry(keyed.id);
            return got.x == keyedStart.x + 3 && got.y == keyedStart.y + 2;
        },
        5s))
        << keyed.title << " from " << keyedStart.Text() << " stands at " << got.Text();

    // The close, as the window manager asks for it.
    ASSERT_TRUE(screen.SendDeleteWindow(closed.id));
    EXPECT_TRUE(WaitFor([&] { return ShownWindows(closed.title).empty(); }, 5s)) << closed.title << "; " << Report();

    // The message waited all along, and no section ran meanwhile: no window is new.
    EXPECT_EQ(ShownWindows(kPlaceCaption).size(), 1u) << Report();
    EXPECT_EQ(StreamWindows(screen.WindowsOf(run.Pid())).size(), 2u) << Report();
    Answer(kPlaceCaption, "Return");

    // The next run sends the records again, with the outputs the windows stand on.
    const std::size_t mark = run.WallLog().size();
    const std::string keyedBounds = ids.at(keyed.title) + " 0,0,1920,1080";
    std::vector<std::string> sent;
    EXPECT_TRUE(WaitFor(
        [&] {
            sent = SentBounds(run.WallLog(), mark);
            return Holds(sent, draggedBounds) && Holds(sent, keyedBounds);
        },
        10s))
        << "SetStream after OK: " << ::testing::PrintToString(sent);
    for (const std::string& entry : sent)
        EXPECT_NE(entry.substr(0, entry.find(' ')), ids.at(closed.title)) << "the closed window's input was sent";
    EXPECT_EQ(XwininfoGeometry(dragged.id).x, start.x + dx) << "the run moved the window back";
    CloseHiddenProgram();
}

INSTANTIATE_UNDER_MANAGERS(CycleModePlacementE2ETest);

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

// A box holds nothing up: the program closed while its question waits ends
// at once, the box with it.
TEST_F(CycleModeE2ETest, ClosingTheProgramWhileTheQuestionIsUpEndsIt)
{
    StartCycling();
    TopWindow box;
    ASSERT_TRUE(WaitForWindow(kMissingCaption, 20s, &box)) << Report();
    CloseHiddenProgram();
}

}  // namespace
