// The preview window on the simulated wall: its window-less reference, the
// picture fetched from the preview surface, painting scaled or black, F5,
// its menu's refresh and change of the surface's size, and the close.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/PreviewFrame.h"
#include "wall/PreviewMenu.h"
#include "wall/PreviewSide.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallsim/TestPattern.h"

namespace {

// tests/walls/mixed-inputs.ini: input 0 is a graphics input with id 101.
constexpr int kInput = 0;
// The test pattern is generated from this id, so every pixel check passes it rather than the input
// index.
constexpr int kInputId = 101;

// Opens previews as the commands do and counts surface copies from the simulator's call log. It
// also drives the preview's menu and keys; prompts answers every modal prompt a test raises.
class PreviewFrameTest : public WallWindowTest {
protected:
    // As the preview commands make one: construct, list, show.
    PreviewFrame* OpenPreview(int input, const wxSize& size, const wxPoint& position = wxPoint(40, 40))
    {
        // No parent is passed, so the preview is a top-level window. Its entry in
        // g_previewFrameList is what the close-all in the last test walks.
        auto* preview = new PreviewFrame(static_cast<std::uint32_t>(input), position, size, wxDEFAULT_FRAME_STYLE);
        g_previewFrameList.Append(preview);
        preview->Show();
        // Pumping lets the first fetch and paint happen before the test inspects the window.
        PumpEvents();
        return preview;
    }

    // Copies of the surface into a buffer (the byte-count questions not counted).
    std::size_t Fetches(std::size_t mark) const
    {
        // LockPreviewSurface is also called without a buffer to ask for the byte count; only calls
        // whose buffer argument is "out" copy pixels.
        std::size_t fetches = 0;
        for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "LockPreviewSurface"))
            fetches += call.Arg("buffer") == "out" ? 1 : 0;
        return fetches;
    }

    // Runs one command of the window's menu as choosing it does.
    static void Choose(PreviewFrame* preview, int item)
    {
        // The event goes to a menu built on the preview, the same route a chosen item takes.
        // Pumping afterwards lets the resulting repaint run.
        PreviewMenu menu(preview);
        wxCommandEvent event(wxEVT_MENU, item);
        menu.ProcessEvent(event);
        PumpEvents();
    }

    static bool SendKey(PreviewFrame* preview, int code, int modifiers)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.SetControlDown(modifiers & wxMOD_CONTROL);
        key.SetShiftDown(modifiers & wxMOD_SHIFT);
        key.SetAltDown(modifiers & wxMOD_ALT);
        key.SetMetaDown(modifiers & wxMOD_META);
        key.SetEventObject(preview);
        preview->GetEventHandler()->ProcessEvent(key);
        // A handled key is not skipped, so false means the preview consumed it and true means it
        // passed the key on.
        return key.GetSkipped();
    }

    // Records every modal prompt and answers it with the texts a test puts in typed.
    ModalRecorder prompts;
};

// The image holds the test pattern of the input at the image's size.
::testing::AssertionResult ShowsPattern(const wxImage& image, int id, int width, int height)
{
    // Exact comparison at the image's own size, so the stored picture must have the surface's
    // dimensions, not the window's.
    if (!image.IsOk() || image.GetWidth() != width || image.GetHeight() != height)
        return ::testing::AssertionFailure() << "the image is not " << width << "x" << height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const PatternColour c = TestPatternPixel(id, width, height, x, y);
            if (image.GetRed(x, y) != c.r || image.GetGreen(x, y) != c.g || image.GetBlue(x, y) != c.b)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
        }
    return ::testing::AssertionSuccess();
}

// The window's pixels show the test pattern scaled to its client size, read
// at the middle of each colour bar (a window of another test may lie over it
// for a moment: it is read again until it shows).
::testing::AssertionResult PaintsPatternScaled(PreviewFrame* preview, int id)
{
    const wxSize client = preview->GetClientSize();
    wxImage shown;
    const auto matches = [&] {
        for (int bar = 0; bar < 8; ++bar) {
            // Samples the centre of each of eight bars. For a 640-wide client, bar 0 is read at x
            // = 40 and bar 7 at x = 600; y is three quarters down, 360 for a height of 480.
            const int x = (2 * bar + 1) * client.x / 16;
            const int y = client.y * 3 / 4;
            const PatternColour c = TestPatternPixel(id, client.x, client.y, x, y);
            if (shown.GetRed(x, y) != c.r || shown.GetGreen(x, y) != c.g || shown.GetBlue(x, y) != c.b)
                return false;
        }
        return true;
    };
    // Each round raises the window, repaints it, waits 20 ms and captures it, so a window briefly
    // covering it only delays the match.
    const bool painted = PumpUntil([&] {
        RaiseShownWindow(preview);
        preview->Refresh(false);
        PumpEvents(std::chrono::milliseconds(20));
        shown = CaptureWindow(GetWindowHandle(preview));
        // The size check comes first, so samples are never read outside the capture.
        return shown.IsOk() && shown.GetSize() == client && matches();
    });
    if (!painted)
        return ::testing::AssertionFailure()
               << "the window does not show the pattern at " << client.x << "x" << client.y;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PaintsBlack(PreviewFrame* preview)
{
    wxImage shown;
    const bool black = PumpUntil([&] {
        RaiseShownWindow(preview);
        preview->Refresh(false);
        PumpEvents(std::chrono::milliseconds(20));
        shown = CaptureWindow(GetWindowHandle(preview));
        if (!shown.IsOk())
            return false;
        const unsigned char* data = shown.GetData();
        // The capture holds three bytes per pixel, and every byte must be zero.
        const std::size_t bytes = static_cast<std::size_t>(shown.GetWidth()) * shown.GetHeight() * 3;
        return std::all_of(data, data + bytes, [](unsigned char v) { return v == 0; });
    });
    return black ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the window is not black";
}

TEST_F(PreviewFrameTest, APreviewTakesAWindowlessReferenceAndShowsTheSurfacesPixels)
{
    Start();
    // Mark records the current position in the call log, so later queries see only the calls made
    // after it.
    const std::size_t mark = Mark();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(640, 480));
    EXPECT_EQ(preview->GetTitle(), "Preview on Input 0");
    EXPECT_EQ(preview->GetName(), "frame");
    EXPECT_EQ(preview->GetParent(), nullptr);

    const std::vector<std::string> names = NamesFrom(mark);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "OpenStream");
    // The preview flag is sent first, then the output bounds of the window's rectangle.
    const std::vector<LoggedCall> sends = CallsNamed(CallsFrom(mark), "SetStream");
    ASSERT_GE(sends.size(), 1u);
    EXPECT_TRUE(Record(kInput).flags & STREAM_PREVIEW);
    // Window 0 is a window-less reference: the preview holds the stream through previewRefs
    // without a window for the library to render into.
    EXPECT_EQ(State(kInput).windows->window, 0u);
    EXPECT_EQ(State(kInput).windows->previewRefs, 1);
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "AttachStream").empty()) << "a preview is never rendered into";
    // Opening copies the surface exactly once and unlocks it once.
    EXPECT_EQ(Fetches(mark), 1u);
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "UnlockPreviewSurface").size(), 1u);

    ASSERT_TRUE(preview->m_imageValid);
    // The stored picture is the surface's 320 x 240 although the window is 640 x 480; painting
    // does the scaling.
    EXPECT_TRUE(ShowsPattern(preview->m_image, kInputId, 320, 240));
    EXPECT_TRUE(PaintsPatternScaled(preview, kInputId));
}

TEST_F(PreviewFrameTest, ResizingRescalesTheStoredPictureWithoutANewFetch)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(640, 480));
    ASSERT_TRUE(PaintsPatternScaled(preview, kInputId));
    const std::size_t mark = Mark();
    // Only the client size changes, and the stored image is repainted at the new size without
    // another copy.
    preview->SetClientSize(160, 120);
    PumpEvents();
    EXPECT_TRUE(PaintsPatternScaled(preview, kInputId));
    EXPECT_EQ(Fetches(mark), 0u);
}

TEST_F(PreviewFrameTest, F5RefreshesOnlyWithoutModifiers)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(320, 240));
    std::size_t mark = Mark();
    // Plain F5 is consumed and fetches once; with any single modifier it is passed on and fetches
    // nothing.
    EXPECT_FALSE(SendKey(preview, WXK_F5, 0));
    EXPECT_EQ(Fetches(mark), 1u);

    for (int modifier : {wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT, wxMOD_META}) {
        mark = Mark();
        EXPECT_TRUE(SendKey(preview, WXK_F5, modifier)) << "F5 with modifier " << modifier << " goes on";
        EXPECT_EQ(Fetches(mark), 0u) << modifier;
    }
    mark = Mark();
    EXPECT_TRUE(SendKey(preview, 'r', 0));
    EXPECT_EQ(Fetches(mark), 0u);

    mark = Mark();
    // The menu's refresh command fetches just as plain F5 does.
    Choose(preview, PREVIEWMENU_REFRESH);
    EXPECT_EQ(Fetches(mark), 1u);
}

TEST_F(PreviewFrameTest, AFailedFetchPaintsBlackUntilALaterOneSucceeds)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(200, 150));
    ASSERT_TRUE(preview->m_imageValid);
    // A forced result of 0 from the lock leaves the image invalid, and the window paints black.
    sim.force_result("LockPreviewSurface", 0);
    preview->RefreshImage();
    EXPECT_FALSE(preview->m_imageValid);
    EXPECT_TRUE(PaintsBlack(preview));

    sim.clear_forced_result("LockPreviewSurface");
    // A byte count that is not width x height x 4 fetches nothing.
    sim.force_result("LockPreviewSurface", 320 * 240 * 4 - 4);
    std::size_t mark = Mark();
    preview->RefreshImage();
    EXPECT_FALSE(preview->m_imageValid);
    EXPECT_EQ(Fetches(mark), 0u);

    // Clearing all forced results lets the next refresh succeed and the pattern return.
    sim.clear_forced_result("all");
    preview->RefreshImage();
    EXPECT_TRUE(preview->m_imageValid);
    EXPECT_TRUE(PaintsPatternScaled(preview, kInputId));
}

TEST_F(PreviewFrameTest, TheDimensionPromptsChangeTheSharedSurfaceForThisWindowOnly)
{
    Start();
    PreviewFrame* other = OpenPreview(1, wxSize(200, 150), wxPoint(700, 40));
    PreviewFrame* preview = OpenPreview(kInput, wxSize(400, 300));
    // The first typed text answers the width prompt and the second the height prompt.
    prompts.typed = {"640", "480"};
    const std::size_t mark = Mark();
    Choose(preview, PREVIEWMENU_DIMENSION);

    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].caption, "Preview Surface Width");
    EXPECT_EQ(prompts.shown[1].caption, "Preview Surface Height");
    // Both prompts start from the surface's current 320 x 240.
    EXPECT_EQ(prompts.initialTexts, (std::vector<std::string>{"320", "240"}));
    const std::vector<std::string> names = NamesFrom(mark);
    ASSERT_GE(names.size(), 2u);
    // The shared surface is released before it is created again at 640 x 480.
    EXPECT_EQ(names[0], "ReleasePreviewSurface");
    EXPECT_EQ(names[1], "CreatePreviewSurface");
    EXPECT_EQ(CallsFrom(mark)[1].Num("width"), 640);
    EXPECT_EQ(CallsFrom(mark)[1].Num("height"), 480);
    EXPECT_EQ(binding->m_previewWidth, 640);
    EXPECT_TRUE(ShowsPattern(preview->m_image, kInputId, 640, 480));
    // The other window keeps its picture until its own next refresh.
    EXPECT_EQ(other->m_image.GetSize(), wxSize(320, 240));
    other->RefreshImage();
    EXPECT_EQ(other->m_image.GetSize(), wxSize(640, 480));
}

TEST_F(PreviewFrameTest, ACancelledOrUnreadableSideChangesNothing)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(320, 240));
    struct Case {
        const char* what;
        int answer;
        std::vector<std::string> typed;
        std::size_t prompts;
    };
    // Cancelling the width prompt skips the height prompt; any other bad answer still raises both
    // prompts. 4294967936 is 2^32 + 640, beyond 32 bits.
    const std::vector<Case> cases = {
        {"width cancelled", wxID_CANCEL, {"640", "480"}, 1},
        {"height not a number", wxID_OK, {"640", "x"}, 2},
        {"width zero", wxID_OK, {"0", "480"}, 2},
        {"width above 8192", wxID_OK, {"8193", "480"}, 2},
        {"height with a sign", wxID_OK, {"640", "+480"}, 2},
        {"width with a blank", wxID_OK, {" 640", "480"}, 2},
        {"empty height", wxID_OK, {"640", ""}, 2},
        {"huge width", wxID_OK, {"4294967936", "480"}, 2},
    };
    for (const Case& c : cases) {
        // Each case has its own recorder, so its prompt count starts at zero.
        ModalRecorder answers;
        answers.answer = c.answer;
        answers.typed = c.typed;
        const std::size_t mark = Mark();
        Choose(preview, PREVIEWMENU_DIMENSION);
        EXPECT_EQ(answers.shown.size(), c.prompts) << c.what;
        // A rejected side makes no library call at all, and the size and stored picture stay as
        // they were.
        EXPECT_TRUE(NamesFrom(mark).empty()) << c.what;
        EXPECT_EQ(binding->m_previewWidth, 320) << c.what;
        EXPECT_EQ(preview->m_image.GetSize(), wxSize(320, 240)) << c.what;
    }
}

TEST_F(PreviewFrameTest, ASurfaceTheLibraryRefusesOrGrantsTooLargeShowsBlack)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(320, 240));
    // With creation refused, the preview width drops to 0 and the window paints black.
    sim.set_preview_refuse(1);
    prompts.typed = {"640", "480"};
    Choose(preview, PREVIEWMENU_DIMENSION);
    EXPECT_EQ(binding->m_previewWidth, 0);
    EXPECT_FALSE(preview->m_imageValid);
    EXPECT_TRUE(PaintsBlack(preview));

    // A size no operator can ask for is not allocated, whatever the library granted.
    sim.set_preview_refuse(0);
    ModalRecorder again;
    again.typed = {"640", "480"};
    Choose(preview, PREVIEWMENU_DIMENSION);
    ASSERT_TRUE(preview->m_imageValid);
    // 8208 is above the 8192 an operator can type, so the refresh copies nothing and the image
    // goes invalid.
    binding->m_previewWidth = 8208;
    const std::size_t mark = Mark();
    preview->RefreshImage();
    EXPECT_FALSE(preview->m_imageValid);
    EXPECT_EQ(Fetches(mark), 0u);
}

TEST_F(PreviewFrameTest, ClosingTheLastPreviewOfAnInputWithoutStreamWindowsClosesItsStream)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(320, 240));
    ASSERT_TRUE(sim.is_stream_open(kInputId));
    wxWeakRef<PreviewFrame> ref(preview);
    // Close(true) forces the close. The list entry, the stream and its preview flag go at once,
    // while destruction waits for the pump.
    preview->Close(true);
    EXPECT_TRUE(g_previewFrameList.IsEmpty());
    EXPECT_FALSE(sim.is_stream_open(kInputId));
    EXPECT_FALSE(Record(kInput).flags & STREAM_PREVIEW);
    PumpEvents();
    EXPECT_FALSE(ref) << "destroyed";

    // With a stream window of the input open, the stream stays.
    OpenStreamWindow(kInput, wxPoint(0, 0), wxSize(200, 150));
    PreviewFrame* second = OpenPreview(kInput, wxSize(320, 240));
    second->Close(true);
    EXPECT_TRUE(sim.is_stream_open(kInputId));
    // The second preview's reference is unlinked, leaving the stream window as the only entry.
    EXPECT_EQ(State(kInput).windows->next, nullptr) << "only the stream window is left";
}

TEST_F(PreviewFrameTest, AWindowClosedWhileItsPromptIsOpenIsLeftAloneAndDestroyedAfterwards)
{
    Start();
    PreviewFrame* preview = OpenPreview(kInput, wxSize(320, 240));
    wxWeakRef<PreviewFrame> ref(preview);
    prompts.typed = {"640", "480"};
    // A timer or a remote request closes every window while the width prompt is open.
    prompts.whileOpen = [](wxDialog*) {
        while (!g_previewFrameList.IsEmpty())
            g_previewFrameList.GetFirst()->GetData()->Close(true);
    };
    const std::size_t mark = Mark();
    {
        // While the busy scope is held, a close only hides the window; its destruction waits until
        // the scope ends and events are pumped.
        PreviewFrame::BusyScope menuOpen(*preview);  // as the open menu holds it
        Choose(preview, PREVIEWMENU_DIMENSION);
        EXPECT_TRUE(ref) << "not destroyed under the open menu";
        EXPECT_FALSE(ref->IsShown());
    }
    // The closed window skips its height prompt, creates no surface and keeps the 320 width.
    EXPECT_EQ(prompts.shown.size(), 1u) << "no height prompt for a closed window";
    EXPECT_TRUE(CallsNamed(CallsFrom(mark), "CreatePreviewSurface").empty());
    EXPECT_EQ(binding->m_previewWidth, 320);
    PumpEvents();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(sim.is_stream_open(kInputId));
}

TEST(PreviewSideTest, OnlyDigitsFromOneTo8192AreASide)
{
    struct Case {
        const char* text;
        bool read;
        std::uint32_t side;
    };
    // Only digit strings are read. Leading zeros are allowed, and the value must be 1 to 8192; an
    // empty string, a sign or a trailing letter is refused.
    const std::vector<Case> cases = {{"1", true, 1},       {"640", true, 640}, {"8192", true, 8192}, {"0", false, 0},
                                     {"8193", false, 0},   {"", false, 0},     {"-5", false, 0},     {"64x", false, 0},
                                     {"00640", true, 640}, {"0640", true, 640}};
    for (const Case& c : cases) {
        std::uint32_t side = 0;
        EXPECT_EQ(ParsePreviewSide(c.text, side), c.read) << c.text;
        // The side is checked only when the text was read; a refused text makes no claim about it.
        if (c.read) {
            EXPECT_EQ(side, c.side) << c.text;
        }
    }
}

}  // namespace
