// The text of the stream window's information tool tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wall/StreamToolTip.h"
#include "wallapi/VwCodes.h"

namespace {

std::string MakerName(int type) { return "Maker-" + std::to_string(type); }

StreamRecord Record(std::uint32_t kind, std::uint32_t status)
{
    StreamRecord r{};
    r.board = 2;
    r.width = 1280;
    r.height = 720;
    r.kind = kind;
    r.sourceRate = 25;
    r.decimation = 12;
    r.prescaleWidth = 640;
    r.prescaleHeight = 360;
    r.status = status;
    return r;
}

CameraRecord Camera(std::int32_t type, const std::string& rtsp = "", const std::string& password = "")
{
    CameraRecord c{};
    c.type = type;
    const unsigned char address[4] = {192, 168, 10, 21};
    std::memcpy(&c.ip, address, sizeof address);
    c.port = 554;
    c.channel = 3;
    std::memcpy(c.rtsp, rtsp.data(), std::min(rtsp.size(), sizeof c.rtsp));
    std::memcpy(c.password, password.data(), std::min(password.size(), sizeof c.password - 1));
    return c;
}

const std::uint32_t kConnected = STATUS_PRESENT | STATUS_ACTIVE | STATUS_CAMERA_CONNECTED;

const char kInputLines[] =
    "Input ID: 3\nBoard ID: 2\nStream Width: 1280\nStream Height: 720\nWindow Width: 960\n"
    "Window Height: 540\nRefresh Rate: 25\nDecimation: 12\nPrescale Width: 640\nPrescale Height: 360";

StreamToolTipData Attached(const StreamRecord& record, RECT region = RECT{0, 0, 0, 0})
{
    StreamToolTipData d;
    d.input = 3;
    d.attached = true;
    d.region = region;
    d.record = record;
    d.outerWidth = 960;
    d.outerHeight = 540;
    return d;
}

}  // namespace

TEST(StreamToolTip, InputLinesAndTheRegionOnlyWhenNotWhole)
{
    const StreamRecord rgb = Record(STREAM_KIND_RGB, STATUS_PRESENT | STATUS_ACTIVE);
    EXPECT_EQ(BuildStreamToolTip(Attached(rgb), MakerName), kInputLines);
    EXPECT_EQ(BuildStreamToolTip(Attached(rgb, RECT{10, 20, 650, 380}), MakerName),
              std::string(kInputLines) + "\nStreaming Region: (10,20) (650,380)");
}

TEST(StreamToolTip, CameraLinesOfAConnectedIpInput)
{
    struct Case {
        const char* what;
        std::uint32_t kind;
        std::uint32_t status;
        CameraRecord camera;
        std::string cameraLines;
    };
    const std::vector<Case> cases = {
        {"address bytes in memory order, no channel", STREAM_KIND_IP, kConnected, Camera(2),
         "\nCamera Type: Maker-2\nIP Address: 192.168.10.21\nChannel: N/A\nPort: 554"},
        {"type 12 has a channel", STREAM_KIND_IP, kConnected, Camera(12),
         "\nCamera Type: Maker-12\nIP Address: 192.168.10.21\nChannel: 3\nPort: 554"},
        {"RTSP camera shows its command", STREAM_KIND_IP, kConnected, Camera(CAMERA_TYPE_RTSP, "rtsp://10.0.0.5/live"),
         "\nCamera Type: Maker-36\nRTSP Command: rtsp://10.0.0.5/live"},
        {"camera not connected", STREAM_KIND_IP, STATUS_PRESENT | STATUS_ACTIVE, Camera(2), ""},
        {"not an IP input", STREAM_KIND_RGB, kConnected, Camera(2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamToolTipData d = Attached(Record(c.kind, c.status));
        d.camera = c.camera;
        EXPECT_EQ(BuildStreamToolTip(d, MakerName), kInputLines + c.cameraLines);
    }
}

TEST(StreamToolTip, WithoutAttachmentOnlyTheCameraLinesOrNothing)
{
    StreamToolTipData d;
    d.input = 4;
    d.record = Record(STREAM_KIND_IP, kConnected);
    d.camera = Camera(2);
    EXPECT_EQ(BuildStreamToolTip(d, MakerName),
              "\nCamera Type: Maker-2\nIP Address: 192.168.10.21\nChannel: N/A\nPort: 554");
    EXPECT_EQ(BuildStreamToolTip(d, nullptr), "\nCamera Type: N/A\nIP Address: 192.168.10.21\nChannel: N/A\nPort: 554");
    d.record.status = STATUS_PRESENT | STATUS_ACTIVE;
    EXPECT_EQ(BuildStreamToolTip(d, MakerName), "");
}

TEST(StreamToolTip, RtspCommandCutAfterSixtyCharactersNeverInsideOne)
{
    const std::string sixty(60, 'a');
    // 59 one-byte characters and a two-byte one: the 60th character ends at byte 61.
    const std::string accented = std::string(59, 'b') + "\xC3\xA9" + "xyz";
    struct Case {
        const char* what;
        std::string command;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"exactly sixty: whole, no dots", sixty, sixty},
        {"sixty-one: cut with dots", sixty + "z", sixty + "..."},
        {"multi-byte sixtieth character kept whole", accented, std::string(59, 'b') + "\xC3\xA9..."},
        {"a field without its terminator is read to its end only", std::string(255, 'c'), std::string(60, 'c') + "..."},
        {"a stray byte becomes the replacement character", "rtsp://cam\xFF/x", "rtsp://cam\xEF\xBF\xBD/x"},
        {"a cut-off sequence becomes the replacement character", "rtsp://cam/\xE2\x82",
         "rtsp://cam/\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a line break cannot add a line", "rtsp://cam/x\nPort: 1", "rtsp://cam/x Port: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamToolTipData d;
        d.record = Record(STREAM_KIND_IP, kConnected);
        d.camera = Camera(CAMERA_TYPE_RTSP, c.command);
        EXPECT_EQ(BuildStreamToolTip(d, MakerName), "\nCamera Type: Maker-36\nRTSP Command: " + c.shown);
    }
}

TEST(StreamToolTip, NeverShowsTheCameraPassword)
{
    struct Case {
        const char* what;
        std::string command;
        std::string password;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"password in the address", "rtsp://viewer:wall-secret-17@10.0.0.5/live", "wall-secret-17",
         "rtsp://viewer:***@10.0.0.5/live"},
        {"another password in the address", "rtsp://admin:other@10.0.0.5/live", "wall-secret-17",
         "rtsp://admin:***@10.0.0.5/live"},
        {"password in the query", "rtsp://10.0.0.5/live?pwd=wall-secret-17", "wall-secret-17",
         "rtsp://10.0.0.5/live?pwd=***"},
        {"user without password stays", "rtsp://viewer@10.0.0.5/live", "wall-secret-17", "rtsp://viewer@10.0.0.5/live"},
        {"an @ after the host is no user", "rtsp://10.0.0.5/a:b@c", "", "rtsp://10.0.0.5/a:b@c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamToolTipData d = Attached(Record(STREAM_KIND_IP, kConnected));
        d.camera = Camera(CAMERA_TYPE_RTSP, c.command, c.password);
        const std::string text = BuildStreamToolTip(d, MakerName);
        EXPECT_EQ(text, kInputLines + ("\nCamera Type: Maker-36\nRTSP Command: " + c.shown));
        EXPECT_EQ(text.find("secret"), std::string::npos);
        EXPECT_EQ(text.find("other"), std::string::npos);
    }
}

TEST(StreamToolTip, ManufacturerNameIsMadeValidText)
{
    StreamToolTipData d;
    d.record = Record(STREAM_KIND_IP, kConnected);
    d.camera = Camera(2);
    auto badName = [](int) {
        return std::string(
            "Mak\xC0\xAF"
            "er");
    };  // an overlong '/'
    EXPECT_EQ(BuildStreamToolTip(d, badName),
              "\nCamera Type: Mak\xEF\xBF\xBD\xEF\xBF\xBD"
              "er\nIP Address: 192.168.10.21\nChannel: N/A\nPort: 554");
}
