#include "BindingFixture.h"
#include "wallapi/VwApiLoader.h"

namespace {

// Input 0 of the mixed wall: id 101, a 1600 x 1200 graphics input on a wall of
// two 1920 x 1080 outputs side by side.
constexpr int kInput = 0;
constexpr std::int32_t kId = 101;

std::string Rect(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

TEST_F(BindingTest, FirstAttachOpensSendsThenAttaches)
{
    Start();
    HWND window = Window(1001, RECT{100, 100, 740, 580});
    std::size_t mark = Mark();
    binding->AttachWindow(kInput, window, 0, 0, 0, 0);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "SetStream", "AttachStream"}));
    std::vector<LoggedCall> calls = LogFrom(mark);
    EXPECT_EQ(CallsNamed(calls, "OpenStream")[0].Num("board"), 0);
    EXPECT_EQ(CallsNamed(calls, "OpenStream")[0].Num("input"), 0);
    EXPECT_EQ(CallsNamed(calls, "SetStream")[0].Num("id"), kId);
    EXPECT_EQ(CallsNamed(calls, "AttachStream")[0].Num("id"), kId);
    EXPECT_EQ(CallsNamed(calls, "AttachStream")[0].Num("window"), 1001);
    EXPECT_TRUE(binding->HasWindows(kInput));
    EXPECT_EQ(sim.is_stream_open(kId), 1);

    // A second window of the same input opens nothing; bounds unchanged send nothing.
    HWND second = Window(1002, RECT{200, 200, 400, 400});
    mark = Mark();
    binding->AttachWindow(kInput, second, 0, 0, 0, 0);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"AttachStream"}));
}

TEST_F(BindingTest, SourceRegionMustLieWithinTheSource)
{
    Start();
    struct Case {
        RECT region;
        bool asRegion;
    } cases[] = {
        {{0, 0, 1600, 1200}, true},    // the whole source as a region
        {{100, 50, 800, 600}, true},
        {{0, 0, 0, 0}, false},         // empty: the whole stream
        {{500, 0, 500, 600}, false},   // right not above left
        {{0, 0, 1601, 1200}, false},   // past the source's width
        {{0, 0, 800, 1201}, false},
        {{-1, 0, 800, 600}, false},
    };
    HWND window = Window(1001, RECT{0, 0, 640, 480});
    for (const Case& c : cases) {
        std::size_t mark = Mark();
        binding->AttachWindow(kInput, window, c.region.left, c.region.top, c.region.right, c.region.bottom);
        std::vector<LoggedCall> calls = LogFrom(mark);
        EXPECT_EQ(CallsNamed(calls, "AttachStreamRegion").size(), c.asRegion ? 1u : 0u) << Rect(c.region);
        EXPECT_EQ(CallsNamed(calls, "AttachStream").size(), c.asRegion ? 0u : 1u) << Rect(c.region);
        RECT crop;
        ASSERT_TRUE(binding->GetWindowCrop(kInput, window, &crop));
        RECT expected = c.asRegion ? c.region : RECT{0, 0, 0, 0};
        EXPECT_EQ(Rect(crop), Rect(expected));
        if (c.asRegion) {
            EXPECT_EQ(CallsNamed(calls, "AttachStreamRegion")[0].Arg("region"), Rect(c.region));
        }
    }
    // Re-attaching changed the crop only: still one node, the stream opened once.
    EXPECT_EQ(CallsNamed(Log(), "OpenStream").size(), 1u);
    RECT crop;
    EXPECT_FALSE(binding->GetWindowCrop(kInput, 4242, &crop));
    EXPECT_FALSE(binding->GetWindowCrop(1, window, &crop));
}

TEST_F(BindingTest, OutputBoundsTakeEveryOutputTheWindowsReachWithExclusiveEdges)
{
    Start();
    struct Case {
        RECT window;
        RECT bounds;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},         // ends exactly where output 1 begins
        {{1900, 0, 1921, 100}, {0, 0, 3840, 1080}},       // reaches one pixel into output 1
        {{1920, 500, 2000, 600}, {1920, 0, 3840, 1080}},
        {{4000, 0, 4100, 100}, {0, 0, 0, 0}},             // reaches no output
        {{0, 1080, 100, 1200}, {0, 0, 0, 0}},             // below the wall
    };
    int handle = 2000;
    for (const Case& c : cases) {
        Stop();
        Start();
        HWND window = Window(++handle, c.window);
        std::size_t mark = Mark();
        binding->AttachWindow(kInput, window, 0, 0, 0, 0);
        StreamRecord record = Record(kInput);
        EXPECT_EQ(Rect(record.outputBounds), Rect(c.bounds)) << Rect(c.window);
        EXPECT_TRUE(record.settings & SETTING_OUTPUT_BOUNDS);
        std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].Arg("outputBounds"), Rect(c.bounds));
    }
}

TEST_F(BindingTest, OutputBoundsGrowWithEveryWindowAndSendOnlyOnChange)
{
    Start();
    HWND left = Window(1001, RECT{10, 10, 300, 300});
    binding->AttachWindow(kInput, left, 0, 0, 0, 0);
    EXPECT_EQ(Rect(Record(kInput).outputBounds), "0,0,1920,1080");

    // A move into the second output: both windows together reach both outputs.
    HWND right = Window(1002, RECT{2000, 10, 2300, 300});
    std::size_t mark = Mark();
    binding->AttachWindow(kInput, right, 0, 0, 0, 0);
    EXPECT_EQ(Rect(Record(kInput).outputBounds), "0,0,3840,1080");
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 1u);

    mark = Mark();
    binding->UpdateOutputBounds(kInput, 50, 50, 60, 60);
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 0u);  // unchanged

    // In the Static desktop mode output bounds are left to the library.
    binding->SetDesktopMode(DESKTOP_STATIC);
    binding->ApplyDesktop();
    ASSERT_EQ(binding->GetDesktopMode(), DESKTOP_STATIC);
    mark = Mark();
    binding->UpdateOutputBounds(kInput, 0, 0, 10, 10);
    EXPECT_TRUE(NamesFrom(mark).empty());
    HWND third = Window(1003, RECT{0, 0, 10, 10});
    binding->AttachWindow(kInput, third, 0, 0, 0, 0);
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Num("settings") & SETTING_OUTPUT_BOUNDS, 0);
}

TEST_F(BindingTest, WindowsThatCannotBeReadAddNothingToTheBounds)
{
    Start();
    HWND readable = Window(1001, RECT{2000, 10, 2300, 300});
    binding->AttachWindow(kInput, readable, 0, 0, 0, 0);
    ASSERT_EQ(Rect(Record(kInput).outputBounds), "1920,0,3840,1080");

    // A window the geometry does not know: attached, the box still that of the readable one.
    const HWND unreadable = 1002;
    std::size_t mark = Mark();
    binding->AttachWindow(kInput, unreadable, 0, 0, 0, 0);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"AttachStream"}));
    EXPECT_EQ(Rect(Record(kInput).outputBounds), "1920,0,3840,1080");

    // A later bounds update skips it too.
    mark = Mark();
    binding->UpdateOutputBounds(kInput, 2100, 100, 2200, 200);
    EXPECT_TRUE(CallsSince(mark, "SetStream").empty());
    EXPECT_EQ(Rect(Record(kInput).outputBounds), "1920,0,3840,1080");

    // The first window of an input that cannot be read reaches no output.
    mark = Mark();
    binding->AttachWindow(2, 1003, 0, 0, 0, 0);
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Arg("outputBounds"), "0,0,0,0");
}

TEST_F(BindingTest, PreviewReferencesShareOneNode)
{
    Start();
    std::size_t mark = Mark();
    binding->AttachWindow(kInput, 0, 100, 100, 420, 340);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "SetStream", "SetStream"}));
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
    EXPECT_EQ(sets[0].Num("flags") & STREAM_PREVIEW, STREAM_PREVIEW);
    EXPECT_TRUE(Record(kInput).flags & STREAM_PREVIEW);

    mark = Mark();
    binding->AttachWindow(kInput, 0, 100, 100, 420, 340);  // a second reference: flag already set
    EXPECT_EQ(CallsSince(mark, "OpenStream").size(), 0u);
    WindowNode* node = binding->FindWindowNode(kInput, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->previewRefs, 2);

    mark = Mark();
    binding->DetachWindow(kInput, 0);
    EXPECT_TRUE(NamesFrom(mark).empty());
    EXPECT_TRUE(binding->HasWindows(kInput));

    binding->DetachWindow(kInput, 0);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetStream", "CloseStream"}));
    EXPECT_EQ(CallsSince(mark, "SetStream")[0].Num("flags") & STREAM_PREVIEW, 0);
    EXPECT_FALSE(binding->HasWindows(kInput));
    EXPECT_EQ(sim.is_stream_open(kId), 0);
}

TEST_F(BindingTest, LastWindowClosesTheStreamAndResetsTheInput)
{
    Start();
    HWND window = Window(1001, RECT{0, 0, 640, 480});
    binding->AttachWindow(kInput, window, 0, 0, 0, 0);
    binding->SetStreamDescription(kInput, "Lobby camera");
    binding->SetStreamVisible(kInput, false);
    binding->SetCrop(kInput, 10, 10, 200, 200);
    binding->SetBrightness(kInput, 80);
    binding->SetDecimation(kInput, 30);
    binding->SetRotation(kInput, ROTATION_90);
    binding->SetFiltering(kInput, FILTERING_WEAVE);

    std::size_t mark = Mark();
    binding->DetachWindow(kInput, window);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"DetachStream", "CloseStream"}));
    StreamRecord record = Record(kInput);
    EXPECT_EQ(record.settings, static_cast<std::uint32_t>(SETTING_HIDDEN));  // hidden is kept
    EXPECT_EQ(record.filtering, 0x1000000u);
    EXPECT_EQ(record.colorValid, COLOR_VALID_ALL);
    EXPECT_EQ(record.brightness, 50);
    EXPECT_EQ(record.contrast, 50);
    EXPECT_EQ(record.saturation, 50);
    EXPECT_EQ(record.hue, 0);
    EXPECT_EQ(record.decimation, 0);
    EXPECT_EQ(Rect(record.crop), "10,10,200,200");  // kept, its bit clear
    EXPECT_EQ(Rect(record.outputBounds), "0,0,0,0");
    EXPECT_STREQ(binding->GetStreamDescription(kInput), "");
    EXPECT_EQ(binding->GetRenderedFps(kInput), 0);

    // Detaching from an input without windows closes it again.
    mark = Mark();
    binding->DetachWindow(kInput, window);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"CloseStream"}));
}

TEST_F(BindingTest, AutomaticPrescaleFollowsTheLargestWindow)
{
    Start();
    binding->SetAutoPrescale(true);
    EXPECT_TRUE(binding->m_autoPrescale);
    HWND small = Window(1001, RECT{0, 0, 400, 300});
    HWND large = Window(1002, RECT{500, 0, 1300, 600});
    binding->AttachWindow(kInput, small, 0, 0, 0, 0);
    EXPECT_TRUE(binding->AttachWindow(kInput, large, 0, 0, 0, 0));
    StreamRecord record = Record(kInput);
    EXPECT_EQ(record.prescaleWidth, 800);
    EXPECT_EQ(record.prescaleHeight, 600);
    EXPECT_EQ(record.settings & (SETTING_PRESCALE_X | SETTING_PRESCALE_Y), SETTING_PRESCALE_X | SETTING_PRESCALE_Y);

    // Closing the larger window keeps the largest size and its prescale.
    binding->DetachWindow(kInput, large);
    geometry.Remove(large);
    EXPECT_EQ(Record(kInput).prescaleWidth, 800);

    // The remaining window resizing without growing changes nothing either.
    std::size_t mark = Mark();
    geometry.Add(small, RECT{0, 0, 300, 200});
    binding->NotifyWindowResized(kInput, small);
    EXPECT_EQ(Record(kInput).prescaleWidth, 800);
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 0u);

    binding->SetAutoPrescale(false);
    EXPECT_FALSE(binding->m_autoPrescale);
    EXPECT_EQ(Record(kInput).settings & (SETTING_PRESCALE_X | SETTING_PRESCALE_Y), 0u);
}

TEST_F(BindingTest, ResizeGivesTheLargestSizeBackToThePreviousHolder)
{
    Start();
    binding->SetAutoPrescale(true);
    HWND first = Window(1001, RECT{0, 0, 500, 400});
    HWND second = Window(1002, RECT{600, 0, 1300, 500});
    binding->AttachWindow(kInput, first, 0, 0, 0, 0);
    binding->AttachWindow(kInput, second, 0, 0, 0, 0);
    const StreamState& state = binding->m_streamStates[kInput];
    ASSERT_EQ(state.largestWidth, 700);
    ASSERT_EQ(state.prevLargestWidth, 500);
    geometry.Add(second, RECT{600, 0, 900, 200});
    binding->NotifyWindowResized(kInput, second);
    EXPECT_EQ(state.largestWidth, 500);
    EXPECT_EQ(state.largestWidthWindow, first);
    EXPECT_EQ(state.largestHeight, 400);
    EXPECT_EQ(Record(kInput).prescaleWidth, 500);
}

TEST_F(BindingTest, CloseAllStreamsDetachesEveryWindowAndClosesEveryStream)
{
    Start();
    binding->AttachWindow(0, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    binding->AttachWindow(0, 0, 0, 0, 100, 100);
    binding->AttachWindow(3, Window(1003, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    binding->SetDecimation(3, 10);
    binding->SetPrescale(3, 640, 480);
    binding->SetStreamDescription(3, "kept");
    std::size_t mark = Mark();
    binding->CloseAllStreams();
    std::vector<LoggedCall> calls = LogFrom(mark);
    EXPECT_EQ(CallsNamed(calls, "DetachStream").size(), 3u);
    EXPECT_EQ(CallsNamed(calls, "CloseStream").size(), 5u);  // open and closed streams alike
    EXPECT_EQ(CallsNamed(calls, "SetStream").size(), 0u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(binding->HasWindows(i));
    StreamRecord record = Record(3);
    EXPECT_EQ(record.settings & (SETTING_DECIMATION | SETTING_PRESCALE_X | SETTING_PRESCALE_Y), 0u);
    EXPECT_EQ(record.decimation, 10);  // values kept, bits clear
    EXPECT_STREQ(binding->GetStreamDescription(3), "kept");
    EXPECT_TRUE(Record(0).flags & STREAM_PREVIEW);
}

TEST_F(BindingTest, AttachWithCameraRaisesNoPendingCount)
{
    Start();
    CameraRecord camera = {};
    camera.type = 2;
    camera.ip = 0x1500A8C0;
    std::size_t mark = Mark();
    binding->AttachWindowEx(4, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0, &camera);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "AttachCameraEx", "SetStream", "AttachStream"}));
    EXPECT_EQ(binding->GetCameraRecord(4).ip, 0x1500A8C0u);
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
}

TEST_F(BindingTest, InvalidIndexesDoNothing)
{
    Start();
    HWND window = Window(1001, RECT{0, 0, 100, 100});
    std::size_t mark = Mark();
    for (int index : {-1, 5, 1000, INT32_MIN}) {
        EXPECT_FALSE(binding->AttachWindow(index, window, 0, 0, 0, 0));
        binding->DetachWindow(index, window);
        binding->UpdateOutputBounds(index, 0, 0, 10, 10);
        binding->SetPrescale(index, 10, 10);
        binding->ApplyStream(index);
        binding->RefreshStream(index);
        EXPECT_EQ(binding->GetStream(index), 0);
        EXPECT_EQ(binding->GetStreamDescription(index), nullptr);
        EXPECT_FALSE(binding->SetStreamDescription(index, "x"));
        EXPECT_EQ(binding->FindWindowNode(index, window), nullptr);
        EXPECT_EQ(binding->GetCameraRecord(index).type, 0);
        EXPECT_EQ(binding->DetachCamera(index, true), 0);
    }
    EXPECT_TRUE(NamesFrom(mark).empty());
}
