// Layout files: the bytes the writer produces and what the readers of the five
// forms deliver.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layouts/LayoutFile.h"
#include "platform/ReplacingFile.h"
#include "tests/support/TempDir.h"

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ReadBack {
    bool open = false;
    LayoutForm form = LayoutForm::Headerless;
    std::vector<LayoutWindowEntry> windows;
};

ReadBack ReadLayout(const std::string& path)
{
    ReadBack result;
    LayoutReader reader(path);
    result.open = reader.IsOpen();
    result.form = reader.Form();
    LayoutWindowEntry entry;
    while (reader.Next(entry))
        result.windows.push_back(entry);
    EXPECT_FALSE(reader.Next(entry)) << "a reader that ended stays ended";
    return result;
}

// A camera window of every value, and a plain one of defaults.
std::vector<LayoutWindowEntry> FixtureWindows()
{
    LayoutWindowEntry camera;
    camera.streamId = 3;
    camera.xPos = -10;
    camera.yPos = 20;
    camera.width = 640;
    camera.height = 480;
    camera.border = 1;
    camera.decimation = 15;
    camera.prescaleX = 320;
    camera.prescaleY = 240;
    camera.brightness = 140;
    camera.contrast = 100;
    camera.saturation = 90;
    camera.hue = -5;
    camera.cropLeft = 1;
    camera.cropTop = 2;
    camera.cropRight = 3;
    camera.cropBottom = 4;
    camera.inputPllRate = 2160;
    camera.phaseAdjust = 12;
    camera.captureOffsetX = 8;
    camera.captureOffsetY = -4;
    camera.filtering = 3;
    camera.rotation = 1;
    camera.ipAddress = {10, 1, 2, 3};
    camera.userName = "viewer";
    camera.port = 554;
    camera.cameraType = 36;
    camera.protocol = 33;
    camera.decoder = 8;
    camera.channel = 1;
    camera.rtsp = "rtsp://10.1.2.3/live";
    camera.description =
        "Lobby \xC3\xA9"
        "ast";
    camera.colorDecimation = true;
    camera.regionLeft = 10;
    camera.regionTop = 20;
    camera.regionRight = 330;
    camera.regionBottom = 260;
    LayoutWindowEntry plain;
    plain.width = 1920;
    plain.height = 1080;
    return {camera, plain};
}

const char kFixtureFile[] =
    "Panoply-Manager 2.1c\n\n[General]\nWindowCount=2\n\n"
    "[Window1]\nStreamID=3\nxPos=-10\nyPos=20\nWidth=640\nHeight=480\nBorder=1\nDecimation=15\nPrescaleX=320\n"
    "PrescaleY=240\nBrightness=140\nContrast=100\nSaturation=90\nHue=-5\nCropLeft=1\nCropTop=2\nCropRight=3\n"
    "CropBottom=4\nInputPllRate=2160\nPhaseAdjust=12\nCaptureOffsetX=8\nCaptureOffsetY=-4\nFiltering=3\n"
    "Rotation=1\nIPAddress=10.1.2.3\nUserName=viewer\nPwd=\nPort=554\nCameraType=36\nProtocol=33\nDecoder=8\n"
    "Channel=1\nRTSP=rtsp://10.1.2.3/live\nDescription=Lobby \xC3\xA9"
    "ast\nColorDecimation=1\n"
    "StreamRegionLeft=10\nStreamRegionTop=20\nStreamRegionRight=330\nStreamRegionBottom=260\n\n\n"
    "[Window2]\nStreamID=0\nxPos=0\nyPos=0\nWidth=1920\nHeight=1080\nBorder=0\nDecimation=0\nPrescaleX=0\n"
    "PrescaleY=0\nBrightness=0\nContrast=0\nSaturation=0\nHue=0\nCropLeft=0\nCropTop=0\nCropRight=0\n"
    "CropBottom=0\nInputPllRate=0\nPhaseAdjust=0\nCaptureOffsetX=0\nCaptureOffsetY=0\nFiltering=0\n"
    "Rotation=0\nIPAddress=0.0.0.0\nUserName=\nPwd=\nPort=0\nCameraType=0\nProtocol=0\nDecoder=0\n"
    "Channel=0\nRTSP=\nDescription=Panoply-Manager 2.1: No description provided\nColorDecimation=0\n"
    "StreamRegionLeft=0\nStreamRegionTop=0\nStreamRegionRight=0\nStreamRegionBottom=0\n\n\n";

// The 22 integers of a 2.0 record for input s at x.
std::string Integers20(int s, int x)
{
    std::ostringstream out;
    out << s << ' ' << x << " 10 320 240 0 25 0 0 128 100 90 7 0 0 0 0 2160 12 8 4 2";
    return out.str();
}

class LayoutFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) { return dir.Write("layout.sav", text); }
    ReadBack Read(const std::string& text) { return ReadLayout(Write(text)); }
    TempDir dir;
};

}  // namespace

TEST_F(LayoutFileTest, WriterGivesTheFileByteForByte)
{
    EXPECT_EQ(FormatLayout(FixtureWindows()), kFixtureFile);

    const std::string empty = FormatLayout({});
    EXPECT_EQ(empty, "Panoply-Manager 2.1c\n\n[General]\nWindowCount=0\n\n");
    EXPECT_EQ(empty.size(), 47u);

    const std::string path = dir.File("hall.sav");
    ASSERT_TRUE(WriteLayoutFile(path, FixtureWindows()));
    EXPECT_EQ(ReadWhole(path), kFixtureFile);
    // Writing again empties the file first.
    ASSERT_TRUE(WriteLayoutFile(path, {}));
    EXPECT_EQ(ReadWhole(path), empty);
}

TEST_F(LayoutFileTest, WrittenLayoutReadsBack)
{
    const std::string path = dir.File("hall.sav");
    ASSERT_TRUE(WriteLayoutFile(path, FixtureWindows()));
    const ReadBack back = ReadLayout(path);
    ASSERT_TRUE(back.open);
    EXPECT_EQ(back.form, LayoutForm::V21c);
    ASSERT_EQ(back.windows.size(), 2u);

    const LayoutWindowEntry& camera = back.windows[0];
    const LayoutWindowEntry expected = FixtureWindows()[0];
    EXPECT_EQ(camera.streamId, 3);
    EXPECT_EQ(camera.xPos, -10);
    EXPECT_EQ(camera.hue, -5);
    EXPECT_EQ(camera.captureOffsetY, -4);
    EXPECT_EQ(camera.rotation, 1);
    EXPECT_EQ(camera.ipAddress, expected.ipAddress);
    EXPECT_EQ(camera.userName, "viewer");
    EXPECT_EQ(camera.channel, 1);
    EXPECT_EQ(camera.rtsp, expected.rtsp);
    EXPECT_EQ(camera.description, expected.description);
    EXPECT_TRUE(camera.hasDescription);
    EXPECT_TRUE(camera.colorDecimation);
    EXPECT_EQ(camera.regionRight, 330);
    EXPECT_EQ(camera.regionBottom, 260);
    EXPECT_TRUE(camera.cameraWindow);

    const LayoutWindowEntry& plain = back.windows[1];
    EXPECT_EQ(plain.width, 1920);
    EXPECT_EQ(plain.height, 1080);
    EXPECT_FALSE(plain.cameraWindow);
    EXPECT_FALSE(plain.hasDescription) << "the no-description text is no description";
    EXPECT_EQ(plain.description, "");
}

TEST_F(LayoutFileTest, NoValueChangesTheFileStructure)
{
    LayoutWindowEntry window;
    window.description = "Lobby\n[Window2]\nStreamID=7";
    window.userName = "ops\r\nPwd=secret";
    window.rtsp = "rtsp://cam\nRTSP=";
    const std::string path = dir.File("hall.sav");
    ASSERT_TRUE(WriteLayoutFile(path, {window, LayoutWindowEntry()}));
    const std::string text = ReadWhole(path);
    EXPECT_NE(text.find("\nDescription=Lobby\nColorDecimation=0\n"), std::string::npos);
    EXPECT_NE(text.find("\nUserName=ops\nPwd=\n"), std::string::npos);
    EXPECT_NE(text.find("\nRTSP=rtsp://cam\nDescription="), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    const ReadBack back = ReadLayout(path);
    ASSERT_EQ(back.windows.size(), 2u);
    EXPECT_EQ(back.windows[0].description, "Lobby");
    EXPECT_EQ(back.windows[1].streamId, 0);

    // A description that is nothing but a line end is no description.
    window.description = "\nLobby";
    EXPECT_NE(FormatLayout({window}).find("Description=Panoply-Manager 2.1: No description provided\n"),
              std::string::npos);
}

TEST_F(LayoutFileTest, WriterFailuresReportFalseAndLeaveNoPartialFile)
{
    // A folder at the path.
    ASSERT_EQ(mkdir(dir.File("folder.sav").c_str(), 0755), 0);
    EXPECT_FALSE(WriteLayoutFile(dir.File("folder.sav"), FixtureWindows()));
    struct stat status;
    EXPECT_EQ(stat(dir.File("folder.sav").c_str(), &status), 0) << "the folder stays";
    // A FIFO at the path: refused at once, not waited on.
    ASSERT_EQ(mkfifo(dir.File("fifo.sav").c_str(), 0644), 0);
    EXPECT_FALSE(WriteLayoutFile(dir.File("fifo.sav"), FixtureWindows()));
    // A missing folder.
    EXPECT_FALSE(WriteLayoutFile(dir.File("missing/hall.sav"), FixtureWindows()));

    // A write that fails part way (the file-size limit stands in for a full disk).
    const std::string path = dir.File("partial.sav");
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteLayoutFile(path, FixtureWindows());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "no partial file is left";
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_TRUE(entry.path().filename() == "folder.sav" || entry.path().filename() == "fifo.sav")
            << entry.path() << ": no temporary file is left";
}

TEST_F(LayoutFileTest, AWriterThatFailsOrIsKilledPartWayKeepsTheOldLayout)
{
    const std::string path = dir.File("hall.sav");
    const std::string old = FormatLayout({FixtureWindows()[1]});
    ASSERT_TRUE(WriteLayoutFile(path, {FixtureWindows()[1]}));
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            found.push_back(entry.path().filename().string());
        return found;
    };
    // In a child: the file-size limit stands in for a full disk. With SIGXFSZ
    // ignored the write fails; with its default action the writer is killed
    // in the middle of the write.
    auto writeInChild = [&](bool killed) {
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 600;
            setrlimit(RLIMIT_FSIZE, &small);
            _exit(WriteLayoutFile(path, FixtureWindows()) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    ASSERT_GT(sizeof kFixtureFile, 600u);

    const int failed = writeInChild(false);
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 0) << "the failed write is reported";
    EXPECT_EQ(ReadWhole(path), old);
    EXPECT_EQ(names(), std::vector<std::string>{"hall.sav"}) << "no temporary file is left";

    const int killed = writeInChild(true);
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
    EXPECT_EQ(ReadWhole(path), old);
    // What the killed writer left is no layout, and goes when asked.
    for (const std::string& name : names())
        EXPECT_TRUE(name == "hall.sav" || name.substr(name.size() - 4) != ".sav") << name;
    EXPECT_EQ(RemoveLeftTemporaries(path), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"hall.sav"});
}

TEST_F(LayoutFileTest, TheFirstLineTellsTheForm)
{
    struct Case {
        std::string first;
        LayoutForm form;
    } cases[] = {
        {"Panoply-Manager 2.1c\n", LayoutForm::V21c},       {"Panoply-Manager 2.1c\r\n", LayoutForm::V21c},
        {"Panoply-Manager 2.1b\n", LayoutForm::V21b},       {"Panoply-Manager 2.1b\r\n", LayoutForm::V21b},
        {"Panoply-Manager 2.1\n", LayoutForm::V21},         {"Panoply-Manager 2.0\r\n", LayoutForm::V20},
        {"Panoply-Manager 2.2\n", LayoutForm::Headerless},  {"Panoply-Manager 2.1c \n", LayoutForm::Headerless},
        {"panoply-manager 2.1c\n", LayoutForm::Headerless}, {"Panoply-Manager 2.1c\r\r\n", LayoutForm::Headerless},
        {"Panoply-Manager 2.1c", LayoutForm::Headerless},   {"", LayoutForm::Headerless},
    };
    for (const Case& c : cases) {
        const ReadBack back = Read(c.first + "[General]\nWindowCount=0\n");
        EXPECT_TRUE(back.open);
        EXPECT_EQ(back.form, c.form) << c.first;
        EXPECT_TRUE(back.windows.empty()) << c.first;
    }
}

TEST_F(LayoutFileTest, WhatIsNotARegularFileDeliversNoWindow)
{
    ASSERT_EQ(mkdir(dir.File("folder.sav").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.File("fifo.sav").c_str(), 0644), 0);
    for (const std::string name : {"folder.sav", "fifo.sav", "missing.sav"}) {
        const ReadBack back = ReadLayout(dir.File(name));
        EXPECT_FALSE(back.open) << name;
        EXPECT_TRUE(back.windows.empty()) << name;
    }
    const ReadBack empty = Read("");
    EXPECT_TRUE(empty.open);
    EXPECT_TRUE(empty.windows.empty());
}

TEST_F(LayoutFileTest, Version21cReadsItsSectionsInNumberOrder)
{
    // Sections out of order, one missing (Window2), one beyond the count, one
    // with a leading zero, and a second window lacking Hue.
    const ReadBack back = Read(
        "Panoply-Manager 2.1c\r\n\r\n[General]\r\nWindowCount=4\r\n\r\n"
        "[Window3]\r\nStreamID=3\r\nxPos=30\r\n"
        "[Window1]\r\nStreamID=1\r\nHue=55\r\nWidth=0x20\r\nHeight=1.5\r\nPwd=in-clear\r\n"
        "[Window5]\r\nStreamID=5\r\n"
        "[Window04]\r\nStreamID=40\r\n"
        "[window4]\r\nStreamID=41\r\n"
        "[Window4]\r\nStreamID=4\r\n");
    ASSERT_EQ(back.windows.size(), 3u) << "a missing section is no window";
    EXPECT_EQ(back.windows[0].streamId, 1);
    EXPECT_EQ(back.windows[0].hue, 55);
    EXPECT_EQ(back.windows[0].width, 32) << "the INI reader's hexadecimal";
    EXPECT_EQ(back.windows[0].height, 0) << "not a number";
    EXPECT_EQ(back.windows[1].streamId, 3);
    EXPECT_EQ(back.windows[1].xPos, 30);
    EXPECT_EQ(back.windows[1].hue, 0) << "a missing key reads 0, whatever the window before held";
    EXPECT_EQ(back.windows[2].streamId, 4);

    EXPECT_TRUE(Read("Panoply-Manager 2.1c\n[General]\n[Window1]\nStreamID=1\n").windows.empty()) << "no WindowCount";
    EXPECT_TRUE(Read("Panoply-Manager 2.1c\n[General]\nWindowCount=-3\n[Window1]\nStreamID=1\n").windows.empty());
    EXPECT_EQ(Read("Panoply-Manager 2.1c\n[General]\nWindowCount=2147483647\n[Window1]\n").windows.size(), 1u);
}

TEST_F(LayoutFileTest, Version21cCameraMarksAndTexts)
{
    struct Case {
        const char* lines;
        bool camera;
        std::array<std::uint8_t, 4> address;
    } cases[] = {
        {"", false, {0, 0, 0, 0}},
        {"IPAddress=\n", false, {0, 0, 0, 0}},
        {"IPAddress=0.0.0.0\n", false, {0, 0, 0, 0}},
        {"IPAddress=10.1.2.3\n", true, {10, 1, 2, 3}},
        {"IPAddress=camera\n", true, {255, 255, 255, 255}},
        {"IPAddress=0.0.0.0\nRTSP=rtsp://cam/1\n", true, {0, 0, 0, 0}},
        {"IPAddress=0.0.0.0.0.0.0.0.0.0.0\n", true, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        const ReadBack back =
            Read(std::string("Panoply-Manager 2.1c\n[General]\nWindowCount=1\n[Window1]\n") + c.lines);
        ASSERT_EQ(back.windows.size(), 1u) << c.lines;
        EXPECT_EQ(back.windows[0].cameraWindow, c.camera) << c.lines;
        EXPECT_EQ(back.windows[0].ipAddress, c.address) << c.lines;
    }

    const std::string longText(300, 'x');
    const ReadBack back = Read(
        "Panoply-Manager 2.1c\n[General]\nWindowCount=3\n"
        "[Window1]\nDescription=  " +
        std::string(120, 'd') + "  \nUserName=" + longText + "\nRTSP=" + longText +
        "\nColorDecimation=Yes\n"
        "[Window2]\nDescription=Panoply-Manager 2.1: No description provided\n"
        "ColorDecimation=2\n"
        "[Window3]\nDescription=Panoply-Manager 2.0: No description provided\n"
        "ColorDecimation=0\nDescription=Caf\xE9\n");
    ASSERT_EQ(back.windows.size(), 3u);
    EXPECT_EQ(back.windows[0].description, std::string(99, 'd'));
    EXPECT_EQ(back.windows[0].userName, std::string(99, 'x'));
    EXPECT_EQ(back.windows[0].rtsp, std::string(254, 'x'));
    EXPECT_TRUE(back.windows[0].colorDecimation);
    EXPECT_FALSE(back.windows[1].hasDescription);
    EXPECT_FALSE(back.windows[1].colorDecimation);
    EXPECT_TRUE(back.windows[2].hasDescription) << "the last occurrence of a key wins";
    EXPECT_EQ(back.windows[2].description, "Caf\xC3\xA9") << "Latin-1 bytes";
}

TEST_F(LayoutFileTest, LineFormsReadRecordsWithTheirDescriptionLines)
{
    // 2.0: 22 integers a record, spread over lines as they come.
    const ReadBack v20 =
        Read("Panoply-Manager 2.0\r\n" + Integers20(1, 100) + "\r\nLobby wall\r\n" + Integers20(2, 200) +
             "\n\n\t Panoply-Manager 2.0: No description provided\r\n" + Integers20(3, -300) +
             "\nPanoply-Manager 2.1: No description provided\n" + Integers20(4, 400));
    EXPECT_EQ(v20.form, LayoutForm::V20);
    ASSERT_EQ(v20.windows.size(), 4u);
    EXPECT_EQ(v20.windows[0].streamId, 1);
    EXPECT_EQ(v20.windows[0].width, 320);
    EXPECT_EQ(v20.windows[0].decimation, 25);
    EXPECT_EQ(v20.windows[0].brightness, 128);
    EXPECT_EQ(v20.windows[0].inputPllRate, 2160);
    EXPECT_EQ(v20.windows[0].filtering, 2);
    EXPECT_EQ(v20.windows[0].description, "Lobby wall") << "no CR left";
    EXPECT_FALSE(v20.windows[1].hasDescription);
    EXPECT_TRUE(v20.windows[2].hasDescription) << "another form's text is a description";
    EXPECT_EQ(v20.windows[2].description, kNoDescription21);
    EXPECT_EQ(v20.windows[2].xPos, -300);
    EXPECT_TRUE(v20.windows[3].hasDescription) << "a last record without description line";
    EXPECT_EQ(v20.windows[3].description, "");
    for (const LayoutWindowEntry& w : v20.windows)
        EXPECT_FALSE(w.cameraWindow);

    // 2.1: five more; the address as one integer, first byte lowest.
    const ReadBack v21 = Read("Panoply-Manager 2.1\n" + Integers20(0, 0) +
                              " 0 0 0 0 0\nPanoply-Manager 2.1: No "
                              "description provided\n" +
                              Integers20(1, 0) + " 50462986 554 2 33 8\nCam\n");
    ASSERT_EQ(v21.windows.size(), 2u);
    EXPECT_FALSE(v21.windows[0].hasDescription);
    EXPECT_FALSE(v21.windows[0].cameraWindow);
    EXPECT_TRUE(v21.windows[1].cameraWindow);
    EXPECT_EQ(v21.windows[1].ipAddress, (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(v21.windows[1].port, 554);
    EXPECT_EQ(v21.windows[1].decoder, 8);
    EXPECT_EQ(v21.windows[1].rotation, 0);
    EXPECT_FALSE(v21.windows[1].colorDecimation);

    // 2.1b: and the channel.
    const ReadBack v21b = Read("Panoply-Manager 2.1b\n" + Integers20(5, 0) + " 0 0 0 0 0 3\nHall\n");
    ASSERT_EQ(v21b.windows.size(), 1u);
    EXPECT_EQ(v21b.windows[0].streamId, 5);
    EXPECT_EQ(v21b.windows[0].channel, 3);
    EXPECT_EQ(v21b.windows[0].description, "Hall");
}

TEST_F(LayoutFileTest, LineFormsEndAtTheFirstDamagedRecord)
{
    struct Case {
        const char* what;
        std::string body;
        std::size_t windows;
    } cases[] = {
        {"short record", Integers20(1, 0) + "\nA\n1 2 3\n", 1},
        {"a word among the integers", Integers20(1, 0) + "\nA\n1 2 x 4\n" + Integers20(2, 0) + "\nB\n", 1},
        {"beyond 32 bits", Integers20(1, 0) + "\nA\n" + Integers20(2, 0) + "9999999999\nB\n", 1},
        {"below 32 bits", Integers20(1, 0).replace(2, 1, "-2147483649") + "\nB\n", 0},
        {"the 32-bit limits fit", Integers20(2147483647, 0).replace(11, 1, "-2147483648") + "\nA\n", 1},
        {"description of 99 characters and its line end",
         Integers20(1, 0) + "\n" + std::string(99, 'd') + "\n" + Integers20(2, 0) + "\nB\n", 2},
        // The rest of a longer line is read as the start of the next record.
        {"longer description", Integers20(1, 0) + "\n" + std::string(120, 'd') + "\n" + Integers20(2, 0) + "\nB\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read("Panoply-Manager 2.0\n" + c.body).windows.size(), c.windows) << c.what;

    const ReadBack digits = Read("Panoply-Manager 2.0\n" + Integers20(1, 0) + "\n" + std::string(99, 'd') + "7 " +
                                 Integers20(2, 0).substr(2) + "\nB\n");
    ASSERT_EQ(digits.windows.size(), 2u) << "digits after a cut line start the next record";
    EXPECT_EQ(digits.windows[0].description, std::string(99, 'd'));
    EXPECT_EQ(digits.windows[1].streamId, 7);
}

TEST_F(LayoutFileTest, HeaderlessFilesReadGroupsOfNine)
{
    const ReadBack twenty = Read("1 0 0 640 480 0 0 0 0\n2 640 0 640 480 1 30 320 240 3 4");
    EXPECT_EQ(twenty.form, LayoutForm::Headerless);
    ASSERT_EQ(twenty.windows.size(), 2u);
    EXPECT_EQ(twenty.windows[1].streamId, 2);
    EXPECT_EQ(twenty.windows[1].xPos, 640);
    EXPECT_EQ(twenty.windows[1].border, 1);
    EXPECT_EQ(twenty.windows[1].decimation, 30);
    EXPECT_EQ(twenty.windows[1].prescaleY, 240);
    EXPECT_FALSE(twenty.windows[1].hasDescription);

    // As the remote upload writes them: "%8d", every ninth with a line end.
    const ReadBack upload = Read(
        "       0     100      -5    1920    1080       0       0       0       0\r\n"
        "       1 9999999    -999     640     480       0      25       0       0\r\n");
    ASSERT_EQ(upload.windows.size(), 2u);
    EXPECT_EQ(upload.windows[0].yPos, -5);
    EXPECT_EQ(upload.windows[1].xPos, 9999999);

    EXPECT_EQ(Read("1 0 0 640 480 0 0 0 4294967296\n").windows.size(), 0u);
    EXPECT_EQ(Read("Panoply-Manager 2.2\n1 0 0 640 480 0 0 0 0\n").windows.size(), 0u);
}

TEST(LayoutFiles, TheSampleLayoutsOfEveryFormRead)
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* file;
        LayoutForm form;
        std::size_t windows;
        std::size_t cameras;
        const char* firstDescription;
    } cases[] = {
        {"hall-21c.sav", LayoutForm::V21c, 3, 1, "Main hall"},
        {"lobby-21b.sav", LayoutForm::V21b, 3, 1, "Lobby"},
        {"lobby-21.sav", LayoutForm::V21, 2, 0, "Lobby"},
        {"lobby-20-crlf.sav", LayoutForm::V20, 2, 0, ""},
        {"upload-headerless.sav", LayoutForm::Headerless, 2, 0, ""},
    };
    for (const Case& c : cases) {
        const ReadBack back = ReadLayout(std::string(source) + "/tests/layouts/files/" + c.file);
        EXPECT_EQ(back.form, c.form) << c.file;
        ASSERT_EQ(back.windows.size(), c.windows) << c.file;
        std::size_t cameras = 0;
        for (const LayoutWindowEntry& w : back.windows)
            cameras += w.cameraWindow ? 1 : 0;
        EXPECT_EQ(cameras, c.cameras) << c.file;
        EXPECT_EQ(back.windows[0].description, c.firstDescription) << c.file;
    }
    const ReadBack latin1 = ReadLayout(std::string(source) + "/tests/layouts/files/lobby-20-crlf.sav");
    EXPECT_EQ(latin1.windows[1].description, "Caf\xC3\xA9 corner");
}
