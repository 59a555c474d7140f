// What a stream window paints (the frame rates and the description over the
// key colour) and its icon.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/DefaultWindowIcon.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "tests/support/TempDir.h"
#include "wall/AppIcon.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace {

constexpr int kInput = 0;

// Counts what reaches the log, so that a silent load can be told from a quiet one.
class CountingLog : public wxLog {
public:
    int messages = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

class StreamFramePaintTest : public WallWindowTest {
protected:
    // A window that no library renders into: only its own painting shows.
    StreamFrame* PaintedWindow(const wxPoint& position)
    {
        auto* frame =
            new StreamFrame(nullptr, wxID_ANY, "Input 0", position, wxSize(400, 80), kInput, 0, 0, 0, 0, 0, 0, 0, true);
        g_frameList.Append(frame);
        frame->Show();
        PumpEvents(std::chrono::milliseconds(100));
        return frame;
    }

    // The window's pixels once they show what is expected, or the last ones
    // read: another test's window may lie over it for a moment.
    static wxImage Capture(StreamFrame* frame, const std::function<bool(const wxImage&)>& expected)
    {
        frame->Refresh();
        wxImage image;
        PumpUntil([&] {
            RaiseShownWindow(frame);
            PumpEvents(std::chrono::milliseconds(20));
            image = CaptureWindow(frame->GetHWND());
            return image.IsOk() && expected(image);
        });
        return image;
    }

    static int Count(const wxImage& image, const wxRect& area, const std::function<bool(int, int, int)>& match)
    {
        int n = 0;
        for (int y = area.y; y < area.GetBottom() + 1 && y < image.GetHeight(); ++y)
            for (int x = area.x; x < area.GetRight() + 1 && x < image.GetWidth(); ++x)
                n += match(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ? 1 : 0;
        return n;
    }
};

bool IsKey(int r, int g, int b) { return r == 255 && g == 0 && b == 255; }
bool IsDescription(int r, int g, int b) { return r == 52 && g == 243 && b == 21; }
bool IsWhite(int r, int g, int b) { return r == 255 && g == 255 && b == 255; }
bool IsFrameImage(int r, int g, int b) { return r == 0 && g == 0 && b == 200; }

TEST_F(StreamFramePaintTest, DescriptionAloneOverTheKeyColourThenRatesOverTheFrameImage)
{
    Start();
    g_keyColorRed = 255;
    g_keyColorBlue = 255;
    ASSERT_TRUE(binding->SetStreamDescription(kInput, "Lobby"));
    g_frameImage = wxImage(80, 40);
    g_frameImage.SetRGB(wxRect(0, 0, 80, 40), 0, 0, 200);
    g_showRates = true;
    StreamFrame* frame = PaintedWindow(wxPoint(2900, 1900));

    const wxRect ratesArea(0, 0, 80, 40);
    const wxRect descriptionArea(83, 0, 200, 40);
    auto onlyKey = [&](const wxImage& image) {
        return Count(image, wxRect(0, 0, 80, 80), [](int r, int g, int b) { return !IsKey(r, g, b); }) == 0;
    };
    auto description = [&](const wxImage& image) { return Count(image, descriptionArea, IsDescription) > 20; };
    auto noDescription = [&](const wxImage& image) { return Count(image, wxRect(0, 0, 400, 80), IsDescription) == 0; };
    auto rates = [&](const wxImage& image) {
        return IsFrameImage(image.GetRed(79, 39), image.GetGreen(79, 39), image.GetBlue(79, 39)) &&
               Count(image, ratesArea, IsWhite) > 20;
    };

    // Rates 0: the key colour left of the description, the description at x 83.
    wxImage image = Capture(frame, [&](const wxImage& i) { return onlyKey(i) && description(i); });
    EXPECT_TRUE(onlyKey(image));
    EXPECT_TRUE(description(image));

    // Rates 12 and 9: the image at (0, 0), the white numbers on it.
    frame->m_shownRendered = 12;
    frame->m_shownCaptured = 9;
    image = Capture(frame, [&](const wxImage& i) { return rates(i) && description(i); });
    EXPECT_TRUE(rates(image));
    EXPECT_TRUE(description(image));

    // Display off: the rates alone.
    g_showRates = false;
    image = Capture(frame, [&](const wxImage& i) { return rates(i) && noDescription(i); });
    EXPECT_TRUE(rates(image));
    EXPECT_TRUE(noDescription(image));

    // Nothing to draw: the whole window shows the key colour.
    frame->m_shownRendered = 0;
    frame->m_shownCaptured = 0;
    auto allKey = [&](const wxImage& i) {
        return Count(i, wxRect(0, 0, 400, 80), [](int r, int g, int b) { return !IsKey(r, g, b); }) == 0;
    };
    image = Capture(frame, allKey);
    EXPECT_TRUE(allKey(image));
    g_frameImage = wxImage();
}

// The icon that X shows for a window: what xprop prints of _NET_WM_ICON.
bool CarriesIcon(StreamFrame* frame, const char* size)
{
    return XProperty(frame->GetHWND(), "_NET_WM_ICON").find(std::string("Icon (") + size + ")") != std::string::npos;
}

TEST_F(StreamFramePaintTest, EveryWindowCarriesTheIconOfTheWorkingFolderAndNoneWhenItIsMissingOrBroken)
{
    Start();
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    TempDir folder;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);

    auto* counting = new CountingLog;
    wxLog* saved = wxLog::SetActiveTarget(counting);
    ModalRecorder boxes;

    InstallAppIcon();
    StreamFrame* without = PaintedWindow(wxPoint(0, 0));
    EXPECT_FALSE(InstalledAppIcon().IsOk());
    EXPECT_NE(XProperty(without->GetHWND(), "_NET_WM_ICON").find("not found"), std::string::npos);
    folder.Write("icon.png", "not a picture");
    InstallAppIcon();
    StreamFrame* broken = PaintedWindow(wxPoint(0, 100));
    EXPECT_FALSE(InstalledAppIcon().IsOk());
    EXPECT_NE(XProperty(broken->GetHWND(), "_NET_WM_ICON").find("not found"), std::string::npos);

    wxImage picture(32, 32);
    picture.SetRGB(wxRect(0, 0, 32, 32), 10, 200, 10);
    ASSERT_TRUE(picture.SaveFile(folder.File("icon.png"), wxBITMAP_TYPE_PNG));
    InstallAppIcon();
    EXPECT_TRUE(InstalledAppIcon().IsOk());
    // Loaded once, carried by every window opened after, however many.
    ASSERT_EQ(chdir(previous), 0);
    std::vector<StreamFrame*> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(PaintedWindow(wxPoint(500, 100 * i)));
    for (StreamFrame* window : windows)
        EXPECT_TRUE(CarriesIcon(window, "32 x 32"));
    PumpEvents();

    wxLog::SetActiveTarget(saved);
    const int messages = counting->messages;
    delete counting;
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(boxes.shown.empty());
    // The next test's windows start without one.
    SetDefaultWindowIcon(wxIcon());
}

}  // namespace
