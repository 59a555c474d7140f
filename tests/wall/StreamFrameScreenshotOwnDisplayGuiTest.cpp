// What an operator sees on the wall: the simulated wall paints each input's
// test pattern into its stream windows, cut to the window's source rectangle.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <thread>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wallsim/WindowLayout.h"

namespace {

class StreamFrameScreenshotTest : public WallWindowTest {
protected:
    // Waits until the wall has painted the window and returns what it shows.
    wxImage Painted(StreamFrame* frame)
    {
        wxImage image;
        PumpUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                image = CaptureWindow(frame->GetHWND());
                return image.IsOk() && PictureMatches(frame, image, nullptr);
            },
            std::chrono::milliseconds(4000));
        return image;
    }

    // Compares a grid of window pixels, away from the label and the mark band,
    // with the pattern at the source points they show.
    bool PictureMatches(StreamFrame* frame, const wxImage& image, std::string* mismatch)
    {
        const int input = static_cast<int>(frame->m_input);
        const StreamRecord record = Record(input);
        RECT crop = {};
        if (!binding->GetWindowCrop(input, frame->GetHWND(), &crop))
            return false;
        layout::Box source = {crop.left, crop.top, crop.right, crop.bottom};
        if (crop.right <= crop.left || crop.bottom <= crop.top)
            source = layout::Box{0, 0, record.width, record.height};
        const int width = image.GetWidth();
        const int height = image.GetHeight();
        const std::string label = layout::LabelText(record.id, record.board, record.input);
        const layout::Box labelBox = layout::LabelBox(width, height, static_cast<int>(label.size()));
        const layout::Box band = layout::MarkBand(width, height);
        for (int gy = 1; gy < 8; ++gy) {
            for (int gx = 1; gx < 8; ++gx) {
                const int x = width * gx / 8 + 3;
                const int y = height * gy / 8 + 3;
                if (labelBox.Contains(x, y) || band.Contains(x, y))
                    continue;
                const layout::SourcePoint point = layout::WindowToSource(0, source, width, height, x, y);
                const PatternColour want = TestPatternPixel(record.id, record.width, record.height, point.x, point.y);
                const PatternColour got = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
                if (got != want) {
                    if (mismatch)
                        *mismatch = "pixel " + std::to_string(x) + "," + std::to_string(y);
                    return false;
                }
            }
        }
        return true;
    }
};

}  // namespace

TEST_F(StreamFrameScreenshotTest, WindowsShowTheirSourceRectangleOfTheLivePattern)
{
    Start("mixed-inputs.ini");
    // Input 0 (id 101, 1600 x 1200) whole, and input 1 (id 205) zoomed into a region.
    StreamFrame* whole = OpenStreamWindow(0, wxPoint(100, 100), wxSize(480, 360));
    StreamFrame* zoomed = OpenStreamWindow(1, wxPoint(700, 100), wxSize(480, 360));
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(zoomed, nullptr);
    binding->AttachWindow(1, zoomed->GetHWND(), 180, 60, 540, 180);
    PumpEvents();

    std::string mismatch;
    wxImage first = Painted(whole);
    ASSERT_TRUE(first.IsOk());
    EXPECT_TRUE(PictureMatches(whole, first, &mismatch)) << mismatch;
    wxImage region = Painted(zoomed);
    ASSERT_TRUE(region.IsOk());
    EXPECT_TRUE(PictureMatches(zoomed, region, &mismatch)) << mismatch;

    // Live: the mark along the bottom moves on between two looks.
    const layout::Box band = layout::MarkBand(first.GetWidth(), first.GetHeight());
    bool moved = false;
    for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wxImage later = CaptureWindow(whole->GetHWND());
        if (!later.IsOk())
            continue;
        for (int x = 0; x < later.GetWidth() && !moved; ++x)
            moved = later.GetRed(x, band.top) != first.GetRed(x, band.top) ||
                    later.GetGreen(x, band.top) != first.GetGreen(x, band.top);
    }
    EXPECT_TRUE(moved);
}
