// What the identify command shows on the wall: each output's window carries a
// white label " GPU %d " whose whole text can be read, whatever the number's
// width. Read off the screen, so on a display of the test's own.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "app/tsFrame.h"
#include "panels/TilingCommands.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/IdentifyGPU.h"
#include "wall/WindowLists.h"

namespace {

// Time for the toolkit to paint a window, also on a machine under load.
constexpr std::chrono::milliseconds kPainted(10000);

const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";

// A wall of 100 outputs, ten rows of ten 384 x 216 outputs over 3840 x 2160.
std::string HundredOutputWall()
{
    std::string ini = "[Desktop]\nWidth = 3840\nHeight = 2160\nFlags = 0x8a4\nColorKey = 255,0,255\n";
    for (int i = 0; i < 100; ++i) {
        const int x = 384 * (i % 10), y = 216 * (i / 10);
        ini += "[Engine" + std::to_string(i) + "]\nBounds = " + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(x + 384) + "," + std::to_string(y + 216) + "\n";
    }
    return ini +
           "[Board0]\nBoard = 0\nSerial = KSV-RGB-000100\n[Input0]\nBoard = 0\nInput = 0\nId = 601\n"
           "Kind = rgb\nSize = 1280x720\nRate = 60\n";
}

// The box of the dark (text) pixels inside area of the image; empty when none.
wxRect Ink(const wxImage& image, wxRect area)
{
    area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int left = area.GetRight() + 1, top = area.GetBottom() + 1, right = area.x - 1, bottom = area.y - 1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

std::string Text(const wxRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

class IdentifyLabelTest : public MainWindowTest {
protected:
    // The ink that the text leaves in a label with room to spare, in a frame at
    // place. A frame not yet painted shows what lay there before: each
    // reference goes to a place of its own, inside one output clear of its
    // label, where only an identify window's colour (never white) lay.
    wxRect ReferenceInk(const wxString& text, const wxFont& font, const wxPoint& place)
    {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, "reference", place, wxSize(300, 100), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        // On a panel: a frame would stretch its only child over itself.
        auto* panel = new wxPanel(frame);
        panel->SetBackgroundColour(*wxWHITE);
        // Far larger than any of these texts needs.
        auto* label = new wxStaticText(panel, wxID_ANY, text, wxPoint(20, 20), wxSize(260, 60), wxST_NO_AUTORESIZE);
        label->SetFont(font);
        label->SetBackgroundColour(*wxWHITE);
        label->SetForegroundColour(*wxBLACK);
        frame->Show();
        const wxRect around = label->GetRect().Inflate(10);
        wxRect ink;
        PumpUntil(
            [&] {
                const wxImage shown = CaptureWindow(GetWindowHandle(frame));
                if (!shown.IsOk() || shown.GetWidth() != 300 || shown.GetHeight() != 100)
                    return false;
                // Painted: the frame's white all round the label.
                const wxColour corner(shown.GetRed(around.x, around.y), shown.GetGreen(around.x, around.y),
                                      shown.GetBlue(around.x, around.y));
                ink = Ink(shown, around);
                return corner == *wxWHITE && !ink.IsEmpty();
            },
            kPainted);
        frame->Destroy();
        PumpEvents();
        return ink;
    }
};

TEST_F(IdentifyLabelTest, EveryLabelShowsItsWholeTextForOneAndTwoDigitOutputs)
{
    const std::string wall = TestFile("hundred-outputs.ini");
    std::ofstream(wall) << HundredOutputWall();
    Options options;
    options.wall = wall;
    options.userRegistry = kNormalForm;
    ASSERT_TRUE(Start(options));
    Click("ID_CREATE", g_dialogPanel);
    Click("ID_CREATE_GPU", g_createPanel);
    ASSERT_EQ(g_engineList.GetCount(), 100u);

    int round = 0;
    for (unsigned output : {0u, 9u, 10u, 99u}) {
        // Outputs 44, 45, 54 and 55 in turn, 40 x 60 in from their corners.
        const wxPoint place(1536 + 384 * (round % 2) + 40, 864 + 216 * (round / 2) + 60);
        ++round;
        const wxString text = wxString::Format(" GPU %u ", output);
        SCOPED_TRACE(text.utf8_string());
        tsIdentifyGPU* window = g_engineList.Item(output)->GetData();
        ASSERT_EQ(window->GetTitle(), text);
        auto* label = dynamic_cast<wxStaticText*>(window->GetChildren().GetFirst()->GetData());
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetLabel(), text);
        const wxRect box = label->GetRect();
        // The sizes the command asks for are the least.
        EXPECT_GE(box.width, IdentifyLabelWidth(output));
        EXPECT_GE(box.height, 32);

        const wxRect reference = ReferenceInk(text, label->GetFont(), place);
        ASSERT_FALSE(reference.IsEmpty());
        wxImage shown;
        wxRect ink;
        PumpUntil(
            [&] {
                shown = CaptureWindow(GetWindowHandle(window));
                ink = shown.IsOk() ? Ink(shown, box) : wxRect();
                return ink.width >= reference.width && ink.height >= reference.height;
            },
            kPainted);
        ASSERT_TRUE(shown.IsOk());
        // Every glyph there, as wide and as tall as the text drawn at its own size ...
        EXPECT_NEAR(ink.width, reference.width, 1) << "label " << Text(box) << ", ink " << Text(ink);
        EXPECT_NEAR(ink.height, reference.height, 1) << "label " << Text(box) << ", ink " << Text(ink);
        // ... and white label on every side of it: nothing runs into an edge.
        EXPECT_GT(ink.x, box.x) << Text(ink);
        EXPECT_GT(ink.y, box.y) << Text(ink);
        EXPECT_LT(ink.GetRight(), box.GetRight()) << "label " << Text(box) << ", ink " << Text(ink);
        EXPECT_LT(ink.GetBottom(), box.GetBottom()) << "label " << Text(box) << ", ink " << Text(ink);
        const wxPoint corner(box.GetRight(), box.GetBottom());
        EXPECT_EQ(wxColour(shown.GetRed(corner.x, corner.y), shown.GetGreen(corner.x, corner.y),
                           shown.GetBlue(corner.x, corner.y)),
                  *wxWHITE)
            << "the label's far corner";
    }
    CloseIdentifyWindows();
    PumpEvents();
}

}  // namespace
