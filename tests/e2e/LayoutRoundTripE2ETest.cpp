// An operator saves the windows on the wall as a layout and brings them back:
// two windows opened from the create panel, "Save layout" with a typed name,
// every window closed, then "Restore layout" and "Load". The same inputs must
// stand where they stood, at the sizes they had, and the file holds those
// sizes: under a window manager too. Clicks and keys go through the X server,
// on a display of the test's own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "OperatorSession.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

const char* const kLayoutName = "Evening";

// The two prescale bits of a stream record's settings.
constexpr std::int64_t kPrescaleBits = 0x300;

// Windows of the simulated wall's default inputs 1 and 2 (ids 102 and 205),
// clear of the centred main window.
struct PlannedWindow {
    int input;
    const char* id;
    Geometry place;
};
const PlannedWindow kWindows[] = {{1, "102", {100, 200, 640, 480}}, {2, "205", {2400, 150, 500, 400}}};

// The place and size of each window section of a saved layout, in file order.
std::vector<Geometry> SavedPlaces(const std::string& file)
{
    std::vector<Geometry> places;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[Window", 0) == 0)
            places.emplace_back();
        const std::size_t equals = line.find('=');
        if (places.empty() || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        Geometry& place = places.back();
        if (key == "xPos")
            place.x = value;
        else if (key == "yPos")
            place.y = value;
        else if (key == "Width")
            place.width = value;
        else if (key == "Height")
            place.height = value;
    }
    return places;
}

// The prescale sizes of each window section of a saved layout, in file order.
std::vector<std::string> SavedPrescales(const std::string& file)
{
    std::vector<std::string> sizes;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PrescaleX=", 0) == 0)
            sizes.push_back(line.substr(10));
        else if (line.rfind("PrescaleY=", 0) == 0 && !sizes.empty())
            sizes.back() += "x" + line.substr(10);
    }
    return sizes;
}

// A remote client's load of the named layout of the Layouts folder, on the
// program's port on loopback: the reply's first value (1: loaded), -1 without one.
int RemoteLoad(int port, const std::string& fileName)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<unsigned char> request = {2, 0, 0, 0};  // load layouts
    request.insert(request.end(), fileName.begin(), fileName.end());
    request.resize(4 + 100, 0);
    unsigned char reply[4] = {};
    std::size_t got = 0;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        shutdown(fd, SHUT_WR);
        for (ssize_t n; got < sizeof reply && (n = recv(fd, reply + got, sizeof reply - got, 0)) > 0;)
            got += static_cast<std::size_t>(n);
    }
    close(fd);
    return got == sizeof reply ? reply[0] | reply[1] << 8 | reply[2] << 16 | reply[3] << 24 : -1;
}

// Parameter: with a window manager.
class LayoutRoundTripTest : public OperatorTestUnderManagers {
protected:
    // Clicks the main window's button that shows the picture file of the
    // working folder; the picture must go (the main menu is left, or the
    // button shows another). margin: pixels of the picture's edges left out
    // of the search, where a focused button draws its focus ring.
    void ClickPictureButton(const std::string& picture, int margin = 0)
    {
        const Picture button = [&] {
            TempDir folder;
            Shell("convert '" + run.WorkDir() + "/" + picture + "' -shave " + std::to_string(margin) + "x" +
                  std::to_string(margin) + " -depth 8 ppm:" + folder.File("button.ppm"));
            return ReadPpm(folder.File("button.ppm"));
        }();
        ASSERT_TRUE(button.Ok()) << picture;
        // Out of the way first: the tool tip of the last button clicked would cover the others.
        Xdotool("mousemove --sync " + std::to_string(screen.ScreenWidth() - 10) + " " +
                std::to_string(screen.ScreenHeight() - 10));
        int x = 0, y = 0;
        ASSERT_TRUE(WaitFor([&] { return Find(Capture(main.id), button, &x, &y); }, 10s))
            << "no " << picture << " button on the main window; " << Report();
        const Geometry client = XwininfoGeometry(main.id);
        ASSERT_TRUE(ClickAt(client.x + x + button.width / 2, client.y + y + button.height / 2));
        ASSERT_TRUE(WaitFor([&] { return !Find(Capture(main.id), button, &x, &y); }, 5s))
            << "the picture is still shown after a click on it: " << picture << "; " << Report();
    }

    // Answers the message box of that caption with Return.
    void ConfirmBox(const std::string& caption)
    {
        TopWindow box;
        ASSERT_TRUE(WaitForWindow(caption, 10s, &box)) << "no box \"" << caption << "\"; " << Report();
        Xdotool("windowfocus --sync " + std::to_string(box.id));
        Keys("Return");
        ASSERT_TRUE(WaitFor([&] { return ShownWindows(caption).empty(); }, 5s)) << "the box stays; " << Report();
    }

    // Where the program's stream windows stand, by title.
    std::map<std::string, Geometry> StreamWindowPlaces()
    {
        std::map<std::string, Geometry> places;
        for (const PlannedWindow& planned : kWindows)
            for (const TopWindow& w : ShownWindows("Input " + std::to_string(planned.input)))
                places[w.title] = XwininfoGeometry(w.id);
        return places;
    }

    // The settings of each SetStream from the call with index `from` on, by id.
    std::map<std::string, std::vector<std::int64_t>> SentSettings(std::size_t from)
    {
        std::map<std::string, std::vector<std::int64_t>> sent;
        const std::vector<LoggedCall> calls = run.WallLog();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == "SetStream")
                sent[calls[i].Arg("id")].push_back(calls[i].Num("settings"));
        return sent;
    }

    // The step loads the layout once more: both windows are attached again,
    // and stand where they stood.
    void ExpectLoadedAgainBy(const std::function<void()>& step)
    {
        const std::size_t mark = run.WallLog().size();
        step();
        const std::vector<std::string> both = {kWindows[0].id, kWindows[1].id};
        EXPECT_TRUE(WaitFor([&] { return AttachedIds(mark) == both; }, 10s)) << "no second load; " << Report();
        std::map<std::string, Geometry> planned;
        for (const PlannedWindow& window : kWindows)
            planned["Input " + std::to_string(window.input)] = window.place;
        EXPECT_TRUE(WaitFor([&] { return StreamWindowPlaces() == planned; }, 10s))
            << "the reloaded windows differ; " << Report();
    }

    // The ids that AttachStream was called with from the call with index `from` on.
    std::vector<std::string> AttachedIds(std::size_t from)
    {
        std::vector<std::string> ids;
        const std::vector<LoggedCall> calls = run.WallLog();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == "AttachStream")
                ids.push_back(calls[i].Arg("id"));
        return ids;
    }
};

TEST_P(LayoutRoundTripTest, OperatorSavesClosesAndRestoresTheSameWindows)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram(GetParam()));
    std::map<std::string, Geometry> planned;
    for (const PlannedWindow& window : kWindows) {
        TopWindow added;
        AddStreamWindow(window.input, window.place.x, window.place.y, window.place.width, window.place.height, &added);
        // Dynamic prescale switched on and off again: prescale is off, though
        // each input keeps the size it had.
        if (&window == &kWindows[1]) {
            ClickPictureButton("dynamicoff.png", 4);
            ClickPictureButton("dynamicon.png", 4);
        }
        ClickBackButton();
        planned["Input " + std::to_string(window.input)] = window.place;
    }
    ASSERT_TRUE(WaitFor([&] { return StreamWindowPlaces() == planned; }, 5s))
        << "the windows do not stand where typed; " << Report();

    // The save panel: its name field comes first, Enter saves.
    ClickPictureButton("save.png");
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    Keys("Tab");
    Xdotool(std::string("type --delay 30 ") + kLayoutName);
    Keys("Return");
    ConfirmBox("Save layout");
    const std::string file = run.DataDir() + "/Kestrova/Panoply-Manager/Layouts/" + kLayoutName + ".sav";
    ASSERT_TRUE(FileExists(file)) << Report();
    EXPECT_EQ(SavedPlaces(file), (std::vector<Geometry>{kWindows[0].place, kWindows[1].place})) << ReadTextFile(file);
    EXPECT_EQ(SavedPrescales(file), (std::vector<std::string>{"0x0", "0x0"})) << "prescale is off";

    // Every window closed, as the window manager's close does.
    for (const PlannedWindow& window : kWindows)
        for (const TopWindow& w : ShownWindows("Input " + std::to_string(window.input)))
            screen.SendDeleteWindow(w.id);
    ASSERT_TRUE(WaitFor([&] { return StreamWindowPlaces().empty(); }, 5s)) << Report();

    // The restore panel lists the layout, selected; "Load" comes after the list.
    const std::size_t mark = run.WallLog().size();
    ClickBackButton();
    ClickPictureButton("restore.png");
    Xdotool("windowfocus --sync " + std::to_string(main.id));
    Keys("Tab", 2);
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return StreamWindowPlaces() == planned; }, 10s))
        << "the restored windows differ; " << Report();
    EXPECT_EQ(AttachedIds(mark), (std::vector<std::string>{kWindows[0].id, kWindows[1].id}));
    // The restore leaves prescale off.
    for (const auto& [id, settings] : SentSettings(mark))
        for (const std::int64_t sent : settings)
            EXPECT_EQ(sent & kPrescaleBits, 0) << "SetStream of " << id << " with settings " << std::hex << sent;

    // The main window keeps the keys after a load: a second Enter on "Load"
    // loads the layout again (given the keys, a loaded window would switch
    // its border instead).
    ExpectLoadedAgainBy([] { Keys("Return"); });

    // The operator works in a stream window, and a remote client loads the
    // layout: the main window comes to the front with the keys, on "Load".
    // A click without a window manager focuses nothing, so the server is told.
    const unsigned long worked = ShownWindows("Input 1").front().id;
    const Geometry first = XwininfoGeometry(worked);
    ASSERT_TRUE(ClickAt(first.x + first.width / 2, first.y + first.height / 2));
    if (!GetParam()) {
        ASSERT_TRUE(Xdotool("windowfocus --sync " + std::to_string(worked)));
    }
    ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == std::to_string(worked) + "\n"; }, 5s))
        << "the stream window did not get the focus";
    ExpectLoadedAgainBy([this] {
        EXPECT_EQ(RemoteLoad(run.ServerPort(), std::string(kLayoutName) + ".sav"), 1) << "the remote load failed";
    });
    ExpectLoadedAgainBy([] { Keys("Return"); });
    ExpectArrowsMoveNoWindow();

    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(LayoutRoundTripTest);

}  // namespace
