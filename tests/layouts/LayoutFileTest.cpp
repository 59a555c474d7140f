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

// Reads in binary mode so the comparison sees the exact bytes, carriage returns included.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Everything a reader reports: whether the file opened, which form its first line named, and each
// window delivered.
struct ReadBack {
    bool open = false;
    LayoutForm form = LayoutForm::Headerless;
    std::vector<LayoutWindowEntry> windows;
};

// Form and open state are taken before iterating. Next fills the one entry each call until it
// returns false, and one more call must still return false.
ReadBack ReadLayout(const std::string& path)
{
    ReadBack result;
    LayoutReader reader(path);
    result.open = reader.IsOpen();
    result.form = reader.Form();
    // One entry is reused across calls. The Hue check in Version21cReadsItsSectionsInNumberOrder
    // shows that Next must reset fields a window lacks instead of keeping the earlier window's
    // values.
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
    // Negative xPos, hue and captureOffsetY check that signs survive writing and reading.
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
    // The literal is split after the escape because a hex escape would otherwise swallow the
    // following 'a', which is a hex digit, and yield a different byte.
    camera.description =
        "Lobby \xC3\xA9"
        "ast";
    camera.colorDecimation = true;
    camera.regionLeft = 10;
    camera.regionTop = 20;
    camera.regionRight = 330;
    camera.regionBottom = 260;
    // Only width and height are set; every other field keeps its default of zero or empty.
    LayoutWindowEntry plain;
    plain.width = 1920;
    plain.height = 1080;
    return {camera, plain};
}

// The expected file, byte for byte: the header line and a blank line, then [General] with the
// count. Each window section follows, with its keys in a fixed order and two blank lines after it.
// Pwd= is always empty, and the plain window's empty description becomes the placeholder text.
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
    // The first two of the 22 integers are the stream id and xPos. The other 20 fill yPos through
    // Filtering in file order; for example width is 320, decimation 25, brightness 128, PLL rate
    // 2160 and filtering 2.
    std::ostringstream out;
    out << s << ' ' << x << " 10 320 240 0 25 0 0 128 100 90 7 0 0 0 0 2160 12 8 4 2";
    return out.str();
}

// Every value of an entry, one a line, so that a value in the wrong field
// shows by name.
std::string Describe(const LayoutWindowEntry& w)
{
    std::ostringstream out;
    // The address bytes are cast to int because uint8_t would otherwise print as characters.
    out << "streamId=" << w.streamId << "\nxPos=" << w.xPos << "\nyPos=" << w.yPos << "\nwidth=" << w.width
        << "\nheight=" << w.height << "\nborder=" << w.border << "\ndecimation=" << w.decimation
        << "\nprescaleX=" << w.prescaleX << "\nprescaleY=" << w.prescaleY << "\nbrightness=" << w.brightness
        << "\ncontrast=" << w.contrast << "\nsaturation=" << w.saturation << "\nhue=" << w.hue
        << "\ncropLeft=" << w.cropLeft << "\ncropTop=" << w.cropTop << "\ncropRight=" << w.cropRight
        << "\ncropBottom=" << w.cropBottom << "\ninputPllRate=" << w.inputPllRate << "\nphaseAdjust=" << w.phaseAdjust
        << "\ncaptureOffsetX=" << w.captureOffsetX << "\ncaptureOffsetY=" << w.captureOffsetY
        << "\nfiltering=" << w.filtering << "\nrotation=" << w.rotation << "\nipAddress=" << int(w.ipAddress[0]) << '.'
        << int(w.ipAddress[1]) << '.' << int(w.ipAddress[2]) << '.' << int(w.ipAddress[3])
        << "\nuserName=" << w.userName << "\nport=" << w.port << "\ncameraType=" << w.cameraType
        << "\nprotocol=" << w.protocol << "\ndecoder=" << w.decoder << "\nchannel=" << w.channel << "\nrtsp=" << w.rtsp
        << "\ndescription=" << w.description << "\ncolorDecimation=" << w.colorDecimation
        << "\nregionLeft=" << w.regionLeft << "\nregionTop=" << w.regionTop << "\nregionRight=" << w.regionRight
        << "\nregionBottom=" << w.regionBottom << "\ncameraWindow=" << w.cameraWindow
        << "\nhasDescription=" << w.hasDescription << "\n";
    return out.str();
}

// The windows of the every-field samples (tests/layouts/files/every-field-*):
// a plain window whose values all differ, a camera window, and a plain window
// without description. As the 2.1c file holds them.
std::vector<LayoutWindowEntry> EveryFieldWindows()
{
    // In each sample window every field holds a distinct value, so a value read into the wrong
    // field shows by name in Describe.
    struct Values {
        std::int32_t ints[22];  // StreamID to Filtering, in file order
        std::int32_t rotation;
        std::array<std::uint8_t, 4> ip;
        const char* userName;
        std::int32_t camera[5];  // Port, CameraType, Protocol, Decoder, Channel
        const char* rtsp;
        const char* description;  // nullptr: none
        bool colorDecimation;
        std::int32_t region[4];
    } const values[] = {
        {{1, 102, 103, 304, 205, 6, 7, 208, 109, 10, 11, 12, 13, 14, 15, 116, 117, 1818, 19, 20, 21, 4},
         2,
         {0, 0, 0, 0},
         "user25",
         {27, 28, 29, 30, 31},
         "",
         "Desk 33",
         true,
         {35, 36, 237, 238}},
        {{2, 402, 403, 604, 505, 0, 17, 408, 309, 40, 41, 42, 43, 44, 45, 146, 147, 1848, 49, 50, 51, 3},
         3,
         {10, 2, 3, 4},
         "cam",
         {57, 58, 59, 60, 61},
         "rtsp://10.2.3.4/b",
         "Cam 433",
         false,
         {65, 66, 267, 268}},
        {{0, 702, 703, 904, 805, 1, 27, 0, 0, 70, 71, 72, 73, 0, 0, 0, 0, 1878, 79, 80, 81, 1},
         0,
         {0, 0, 0, 0},
         "",
         {87, 88, 89, 90, 91},
         "",
         nullptr,
         false,
         {0, 0, 0, 0}},
    };
    std::vector<LayoutWindowEntry> windows;
    for (const Values& v : values) {
        LayoutWindowEntry w;
        // The pointers follow the same file order as Values::ints, so one loop assigns all 22
        // integers.
        std::int32_t* const ints[22] = {
            &w.streamId,    &w.xPos,           &w.yPos,           &w.width,      &w.height,     &w.border,
            &w.decimation,  &w.prescaleX,      &w.prescaleY,      &w.brightness, &w.contrast,   &w.saturation,
            &w.hue,         &w.cropLeft,       &w.cropTop,        &w.cropRight,  &w.cropBottom, &w.inputPllRate,
            &w.phaseAdjust, &w.captureOffsetX, &w.captureOffsetY, &w.filtering};
        for (int i = 0; i < 22; ++i)
            *ints[i] = v.ints[i];
        w.rotation = v.rotation;
        w.ipAddress = v.ip;
        w.userName = v.userName;
        w.port = v.camera[0];
        w.cameraType = v.camera[1];
        w.protocol = v.camera[2];
        w.decoder = v.camera[3];
        w.channel = v.camera[4];
        w.rtsp = v.rtsp;
        // A null description means none: hasDescription is false and the text is empty.
        w.hasDescription = v.description != nullptr;
        w.description = v.description ? v.description : "";
        w.colorDecimation = v.colorDecimation;
        w.regionLeft = v.region[0];
        w.regionTop = v.region[1];
        w.regionRight = v.region[2];
        w.regionBottom = v.region[3];
        // A camera window has a non-zero address or a non-empty RTSP text.
        // Version21cCameraMarksAndTexts shows that a zero address with an RTSP text is still a
        // camera.
        w.cameraWindow = w.ipAddress != std::array<std::uint8_t, 4>{} || !w.rtsp.empty();
        windows.push_back(w);
    }
    return windows;
}

// What a reader of the form delivers for a window saved with these values:
// the values the form does not carry read as zeros and empty texts.
LayoutWindowEntry AsReadFrom(LayoutForm form, LayoutWindowEntry w)
{
    const LayoutWindowEntry none;
    // Rotation, user name, RTSP, colour decimation and region exist only in 2.1c. Without the RTSP
    // text, the camera mark rests on the address alone.
    if (form != LayoutForm::V21c) {
        w.rotation = 0;
        w.userName.clear();
        w.rtsp.clear();
        w.colorDecimation = false;
        w.regionLeft = w.regionTop = w.regionRight = w.regionBottom = 0;
        w.cameraWindow = w.ipAddress != none.ipAddress;
    }
    // The channel exists only in 2.1b and 2.1c.
    if (form != LayoutForm::V21c && form != LayoutForm::V21b)
        w.channel = 0;
    // 2.0 and headerless files carry no camera values at all, so no window from them is a camera.
    if (form == LayoutForm::V20 || form == LayoutForm::Headerless) {
        w.ipAddress = none.ipAddress;
        w.port = w.cameraType = w.protocol = w.decoder = 0;
        w.cameraWindow = false;
    }
    if (form == LayoutForm::Headerless) {
        // The values are copied out before the reset, because assigning the default entry
        // overwrites w. Only the nine integers a headerless group holds are restored;
        // hasDescription and all other fields keep the default entry's values.
        const LayoutWindowEntry nine = w;
        w = none;
        w.streamId = nine.streamId;
        w.xPos = nine.xPos;
        w.yPos = nine.yPos;
        w.width = nine.width;
        w.height = nine.height;
        w.border = nine.border;
        w.decimation = nine.decimation;
        w.prescaleX = nine.prescaleX;
        w.prescaleY = nine.prescaleY;
    }
    return w;
}

std::string SampleFile(const std::string& name)
{
    // A missing variable is reported but the test goes on with ".", so the path stays well-formed
    // and the later read simply fails.
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return std::string(source ? source : ".") + "/tests/layouts/files/" + name;
}

class LayoutFileTest : public ::testing::Test {
protected:
    // Every Write targets the same layout.sav in the temporary folder, so each Read replaces the
    // previous file.
    std::string Write(const std::string& text) { return dir.Write("layout.sav", text); }
    ReadBack Read(const std::string& text) { return ReadLayout(Write(text)); }
    TempDir dir;
};

}  // namespace

TEST_F(LayoutFileTest, WriterGivesTheFileByteForByte)
{
    EXPECT_EQ(FormatLayout(FixtureWindows()), kFixtureFile);

    const std::string empty = FormatLayout({});
    // The 47 bytes are 21 for the header line, 1 for the blank line, 10 for "[General]\n", 14 for
    // "WindowCount=0\n" and 1 for the final blank line.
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
    // The plain window was written with the placeholder text, and reading that text back gives no
    // description with an empty text.
    EXPECT_FALSE(plain.hasDescription) << "the no-description text is no description";
    EXPECT_EQ(plain.description, "");
}

TEST_F(LayoutFileTest, NoValueChangesTheFileStructure)
{
    LayoutWindowEntry window;
    // Each text holds line ends followed by key-like text. The writer keeps only the part before
    // the first CR or LF, so no extra key or section can appear.
    window.description = "Lobby\n[Window2]\nStreamID=7";
    window.userName = "ops\r\nPwd=secret";
    window.rtsp = "rtsp://cam\nRTSP=";
    const std::string path = dir.File("hall.sav");
    ASSERT_TRUE(WriteLayoutFile(path, {window, LayoutWindowEntry()}));
    const std::string text = ReadWhole(path);
    EXPECT_NE(text.find("\nDescription=Lobby\nColorDecimation=0\n"), std::string::npos);
    // "ops\r\nPwd=secret" is cut to "ops", so the only Pwd line is the empty one the writer always
    // emits.
    EXPECT_NE(text.find("\nUserName=ops\nPwd=\n"), std::string::npos);
    EXPECT_NE(text.find("\nRTSP=rtsp://cam\nDescription="), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    const ReadBack back = ReadLayout(path);
    ASSERT_EQ(back.windows.size(), 2u);
    EXPECT_EQ(back.windows[0].description, "Lobby");
    // The second window is the default one, with StreamID 0: the injected "StreamID=7" never
    // became a key.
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
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the test
    // process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 100 bytes is far below the fixture file's size, so the write must fail part way through.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteLayoutFile(path, FixtureWindows());
    // The limit and the signal action are restored before any further check so the rest of the
    // test process is not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "no partial file is left";
    // Only the two entries made above may remain: neither the target file nor a temporary one.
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
        // The write runs in a child so that a kill by SIGXFSZ, and the lowered limit, affect only
        // the child.
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 600;
            setrlimit(RLIMIT_FSIZE, &small);
            // The exit code is 1 on success and 0 on failure, so the expected failed write shows
            // as status 0.
            _exit(WriteLayoutFile(path, FixtureWindows()) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    };
    // The limit must lie below the full file size, or the write could succeed and the checks would
    // prove nothing.
    ASSERT_GT(sizeof kFixtureFile, 600u);

    const int failed = writeInChild(false);
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 0) << "the failed write is reported";
    // Even though the write failed, the old one-window layout remains unchanged at the path.
    EXPECT_EQ(ReadWhole(path), old);
    EXPECT_EQ(names(), std::vector<std::string>{"hall.sav"}) << "no temporary file is left";

    const int killed = writeInChild(true);
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
    EXPECT_EQ(ReadWhole(path), old);
    // What the killed writer left is no layout, and goes when asked.
    for (const std::string& name : names())
        EXPECT_TRUE(name == "hall.sav" || name.substr(name.size() - 4) != ".sav") << name;
    // RemoveLeftTemporaries returns how many leftovers it deleted; here that is the one temporary
    // the killed writer left.
    EXPECT_EQ(RemoveLeftTemporaries(path), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"hall.sav"});
}

TEST_F(LayoutFileTest, TheFirstLineTellsTheForm)
{
    // The first line must match exactly, with LF or CRLF. A trailing space, other letter case, a
    // second CR, a missing line end, an empty file or an unknown version all give Headerless.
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
        // Each case is followed by an INI body with a count of 0. No case yields a window; for
        // Headerless this is because the INI text holds no integers.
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
    // Sections are found by exact name for numbers 1 to WindowCount. Window2 is missing and
    // skipped, Window5 lies beyond the count, and "Window04" and "window4" do not match. That
    // leaves windows 1, 3 and 4, in number order.
    ASSERT_EQ(back.windows.size(), 3u) << "a missing section is no window";
    EXPECT_EQ(back.windows[0].streamId, 1);
    EXPECT_EQ(back.windows[0].hue, 55);
    // "0x20" is read as hexadecimal 32, and "1.5" is not an integer, so it reads as 0.
    EXPECT_EQ(back.windows[0].width, 32) << "the INI reader's hexadecimal";
    EXPECT_EQ(back.windows[0].height, 0) << "not a number";
    EXPECT_EQ(back.windows[1].streamId, 3);
    EXPECT_EQ(back.windows[1].xPos, 30);
    EXPECT_EQ(back.windows[1].hue, 0) << "a missing key reads 0, whatever the window before held";
    EXPECT_EQ(back.windows[2].streamId, 4);

    // Without a WindowCount, or with a negative one, no section is read.
    EXPECT_TRUE(Read("Panoply-Manager 2.1c\n[General]\n[Window1]\nStreamID=1\n").windows.empty()) << "no WindowCount";
    EXPECT_TRUE(Read("Panoply-Manager 2.1c\n[General]\nWindowCount=-3\n[Window1]\nStreamID=1\n").windows.empty());
    // The largest 32-bit count still delivers only the one section present.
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
    // An empty or all-zero address is not a camera. An RTSP text, or an address that does not
    // parse, marks a camera; an address that does not parse reads as four 255 bytes.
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
    // The description is trimmed of surrounding spaces, then cut to 99 characters. User names are
    // also cut to 99 characters and RTSP texts to 254.
    EXPECT_EQ(back.windows[0].description, std::string(99, 'd'));
    EXPECT_EQ(back.windows[0].userName, std::string(99, 'x'));
    EXPECT_EQ(back.windows[0].rtsp, std::string(254, 'x'));
    // "Yes" reads as true while "2" reads as false, so ColorDecimation is not simply a non-zero
    // test.
    EXPECT_TRUE(back.windows[0].colorDecimation);
    EXPECT_FALSE(back.windows[1].hasDescription);
    EXPECT_FALSE(back.windows[1].colorDecimation);
    EXPECT_TRUE(back.windows[2].hasDescription) << "the last occurrence of a key wins";
    // Window3 holds Description twice, and the later value wins. The single byte 0xE9 is read as
    // Latin-1 and delivered as its two-byte UTF-8 form.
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
    // In a 2.0 file, the 2.1 placeholder is another form's text, so it is kept as a real
    // description.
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
    // Reading stops at the first damaged record, keeping the records before it. Appending
    // "9999999999" joins it to the filtering value "2", giving a number beyond 32 bits. replace(2,
    // 1, ...) swaps xPos in the first record, so that case yields nothing. replace(11, 1, ...)
    // swaps xPos after the ten-digit stream id.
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

    // Only 99 characters of the description line are taken. The rest of that line, "7 " followed
    // by the integers after the stream id, becomes the next record, so its stream id is 7.
    const ReadBack digits = Read("Panoply-Manager 2.0\n" + Integers20(1, 0) + "\n" + std::string(99, 'd') + "7 " +
                                 Integers20(2, 0).substr(2) + "\nB\n");
    ASSERT_EQ(digits.windows.size(), 2u) << "digits after a cut line start the next record";
    EXPECT_EQ(digits.windows[0].description, std::string(99, 'd'));
    EXPECT_EQ(digits.windows[1].streamId, 7);
}

TEST_F(LayoutFileTest, HeaderlessFilesReadGroupsOfNine)
{
    // The text holds 20 integers: two full groups of nine, and a leftover "3 4" that forms no
    // window. Line ends do not matter.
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

    // 4294967296 does not fit in 32 bits, so the only group is damaged and no window is read.
    EXPECT_EQ(Read("1 0 0 640 480 0 0 0 4294967296\n").windows.size(), 0u);
    // An unknown version line makes the file Headerless, and its words are not integers, so
    // nothing is read.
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
    // The CRLF 2.0 sample's second description holds a Latin-1 byte. It must arrive as UTF-8.
    const ReadBack latin1 = ReadLayout(std::string(source) + "/tests/layouts/files/lobby-20-crlf.sav");
    EXPECT_EQ(latin1.windows[1].description, "Caf\xC3\xA9 corner");
}

TEST(LayoutFiles, EveryValueOfEveryFormReadsIntoItsOwnField)
{
    struct Case {
        const char* file;
        LayoutForm form;
    } cases[] = {
        {"every-field-21c.sav", LayoutForm::V21c},
        {"every-field-21b.sav", LayoutForm::V21b},
        {"every-field-21.sav", LayoutForm::V21},
        {"every-field-20.sav", LayoutForm::V20},
        {"every-field-headerless.sav", LayoutForm::Headerless},
    };
    const std::vector<LayoutWindowEntry> saved = EveryFieldWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadBack back = ReadLayout(SampleFile(c.file));
        EXPECT_EQ(back.form, c.form);
        ASSERT_EQ(back.windows.size(), saved.size());
        // Each sample is compared with the saved values reduced to what its form carries. A value
        // that lands in the wrong field shows by name in the diff.
        for (std::size_t i = 0; i < saved.size(); ++i)
            EXPECT_EQ(Describe(back.windows[i]), Describe(AsReadFrom(c.form, saved[i]))) << "window " << i + 1;
    }
}

TEST(LayoutFiles, EveryValueIsWrittenUnderItsOwnKey)
{
    // The writer's output for the sample windows must equal the 2.1c sample byte for byte, so each
    // value is written under its own key.
    EXPECT_EQ(FormatLayout(EveryFieldWindows()), ReadWhole(SampleFile("every-field-21c.sav")));
}
