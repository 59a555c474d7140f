// The values saving a layout keeps of the open stream windows.
#include <gtest/gtest.h>

#include <cstring>

#include "layouts/LayoutCapture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WindowLists.h"

namespace {

// mixed-inputs.ini: a graphics input, a video input, a graphics input, an IP
// input with its camera and one without.
constexpr int kGraphics = 0;
// Input indexes into mixed-inputs.ini: the IP input whose camera the second test marks as
// connected, and the one it leaves unconnected.
constexpr int kCamera = 3;
constexpr int kNoCamera = 4;

}  // namespace

using LayoutCaptureGuiTest = WallWindowTest;

TEST_F(LayoutCaptureGuiTest, WindowValuesComeFromTheWindowAndItsInput)
{
    Start("mixed-inputs.ini");
    StreamFrame* first = OpenStreamWindow(kGraphics, wxPoint(100, 50), wxSize(640, 480), 30, 800, 600);
    // The free function with a PlacedWindowSpec carries a stream region. That RECT reappears as
    // the second entry's region fields.
    StreamFrame* second =
        ::OpenStreamWindow(PlacedWindowSpec(kGraphics, wxPoint(800, 60), wxSize(320, 240), RECT{10, 20, 330, 260}));
    PumpEvents();
    binding->SetBrightness(kGraphics, 140);
    binding->SetHue(kGraphics, -5);
    binding->SetRotation(kGraphics, 2);
    binding->SetColorDecimation(kGraphics, true);
    binding->SetStreamDescription(kGraphics, "Lobby");
    // A crop rectangle with the crop setting off is not saved.
    binding->m_streams[kGraphics].crop = RECT{1, 2, 3, 4};
    binding->m_streams[kGraphics].settings &= ~SETTING_CROP;
    // After toggling, the second window has a border and saves Border=0. The first stays
    // borderless and saves 1.
    second->ToggleBorder();
    PumpEvents();

    // One entry is expected per open stream window, in the order the windows were opened.
    std::vector<LayoutWindowEntry> entries = EntriesForOpenWindows();
    ASSERT_EQ(entries.size(), 2u);
    const LayoutWindowEntry& a = entries[0];
    // Position and size are expected from the frame's outer rectangle as GetRect reports it.
    const wxRect outer = first->GetRect();
    EXPECT_EQ(a.streamId, kGraphics);
    EXPECT_EQ(a.xPos, outer.x);
    EXPECT_EQ(a.yPos, outer.y);
    EXPECT_EQ(a.width, outer.width);
    EXPECT_EQ(a.height, outer.height);
    EXPECT_EQ(a.border, 1) << "borderless";
    EXPECT_EQ(a.decimation, Record(kGraphics).decimation);
    // The second window asked for no prescale: it is off, the record keeps
    // its old size, and off is written as 0.
    EXPECT_EQ(Record(kGraphics).settings & SETTING_PRESCALE_MASK, 0u);
    EXPECT_EQ(Record(kGraphics).prescaleWidth, 800);
    EXPECT_EQ(a.prescaleX, 0);
    EXPECT_EQ(a.prescaleY, 0);
    EXPECT_EQ(a.brightness, 140);
    EXPECT_EQ(a.hue, -5);
    EXPECT_EQ(a.cropLeft, 0);
    EXPECT_EQ(a.cropBottom, 0);
    // PLL rate, phase and capture offsets are not set by the test. They come from the input's
    // record as loaded from mixed-inputs.ini.
    EXPECT_EQ(a.inputPllRate, 2160);
    EXPECT_EQ(a.phaseAdjust, 12);
    EXPECT_EQ(a.captureOffsetX, 8);
    EXPECT_EQ(a.captureOffsetY, 4);
    EXPECT_EQ(a.rotation, 2);
    EXPECT_TRUE(a.colorDecimation);
    EXPECT_EQ(a.description, "Lobby");
    EXPECT_EQ(a.ipAddress, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(a.regionLeft, 0);
    // A zero region is how the entry marks the whole input rather than a part of it.
    EXPECT_EQ(a.regionBottom, 0) << "the whole input";

    const LayoutWindowEntry& b = entries[1];
    EXPECT_EQ(b.border, 0) << "bordered";
    // Both windows show the same input, so the second entry carries the same input values, such as
    // brightness 140.
    EXPECT_EQ(b.brightness, 140) << "the input's values";
    EXPECT_EQ(b.regionLeft, 10);
    EXPECT_EQ(b.regionTop, 20);
    EXPECT_EQ(b.regionRight, 330);
    EXPECT_EQ(b.regionBottom, 260);

    // SetCrop turns cropping on, so a new entry now copies the four crop values.
    binding->SetCrop(kGraphics, 5, 6, 700, 500);
    binding->SetStreamDescription(kGraphics, "");
    // EntryForWindow captures a single window. Here it is called after the input changed, so it
    // shows the new crop and the empty description.
    const LayoutWindowEntry cropped = EntryForWindow(*first);
    EXPECT_EQ(cropped.cropLeft, 5);
    EXPECT_EQ(cropped.cropTop, 6);
    EXPECT_EQ(cropped.cropRight, 700);
    EXPECT_EQ(cropped.cropBottom, 500);
    // An empty description is written as the placeholder text rather than as an empty value.
    EXPECT_NE(FormatLayout({cropped}).find("\nDescription=Panoply-Manager 2.1: No description provided\n"),
              std::string::npos);
}

TEST_F(LayoutCaptureGuiTest, CameraValuesOnlyForAConnectedIpInputAndNeverItsPassword)
{
    Start("mixed-inputs.ini");
    for (int input : {kCamera, kNoCamera}) {
        CameraRecord& camera = binding->m_streamStates[input].camera;
        // The record is zeroed first so that no earlier bytes remain in the text fields past their
        // terminators.
        std::memset(&camera, 0, sizeof camera);
        // The address is packed with its first byte lowest. The entry is expected to unpack bytes
        // 0 to 3 of this integer, in that order, into the four address bytes.
        camera.ip = 10u | 1u << 8 | 2u << 16 | 3u << 24;
        std::strcpy(camera.user, "viewer");
        // Both inputs get a password so the file can be searched to show that it is never written.
        std::strcpy(camera.password, "wall-secret-17");
        std::strcpy(camera.rtsp, "rtsp://10.1.2.3/live");
        camera.port = 554;
        camera.type = 36;
        camera.protocol = 0x21;
        camera.format = 8;
        camera.channel = 1;
    }
    // The connected status bit is the only difference between the two inputs. It alone decides
    // whether camera values are captured.
    binding->m_streams[kCamera].status |= STATUS_CAMERA_CONNECTED;
    binding->m_streams[kNoCamera].status &= ~STATUS_CAMERA_CONNECTED;
    StreamFrame* connected = OpenStreamWindow(kCamera, wxPoint(0, 0), wxSize(640, 360));
    StreamFrame* idle = OpenStreamWindow(kNoCamera, wxPoint(700, 0), wxSize(640, 360));

    const LayoutWindowEntry camera = EntryForWindow(*connected);
    EXPECT_EQ(camera.ipAddress, (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(camera.userName, "viewer");
    EXPECT_EQ(camera.rtsp, "rtsp://10.1.2.3/live");
    EXPECT_EQ(camera.port, 554);
    EXPECT_EQ(camera.cameraType, 36);
    EXPECT_EQ(camera.protocol, 0x21);
    EXPECT_EQ(camera.decoder, 8);
    EXPECT_EQ(camera.channel, 1);

    // The unconnected input's record is fully filled, yet every camera value of its entry is zero
    // or empty.
    const LayoutWindowEntry none = EntryForWindow(*idle);
    EXPECT_EQ(none.ipAddress, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(none.userName, "");
    EXPECT_EQ(none.rtsp, "");
    EXPECT_EQ(none.port, 0);
    EXPECT_EQ(none.channel, 0);

    const std::string file = FormatLayout(EntriesForOpenWindows());
    // Pwd= is written empty even for the connected camera, and the password text appears nowhere
    // in the file.
    EXPECT_NE(file.find("\nIPAddress=10.1.2.3\nUserName=viewer\nPwd=\n"), std::string::npos);
    EXPECT_NE(file.find("\nIPAddress=0.0.0.0\nUserName=\nPwd=\n"), std::string::npos);
    EXPECT_EQ(file.find("wall-secret-17"), std::string::npos);
}
