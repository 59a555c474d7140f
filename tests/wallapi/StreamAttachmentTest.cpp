/*
 * Tests how the binding attaches windows to input streams on the simulated mixed wall: which
 * library calls an attach or detach makes and in what order, how a source region is checked, and
 * how the output bounds and largest window sizes follow the windows. Window places come from the
 * fixture's geometry table; a handle the table does not hold counts as unreadable and adds
 * nothing. Results are read both from logged calls and from the binding's stream records and
 * state.
 */
#include "BindingFixture.h"
#include "wallapi/VwApiLoader.h"

namespace {

// Input 0 of the mixed wall: id 101, a 1600 x 1200 graphics input on a wall of
// two 1920 x 1080 outputs side by side.
constexpr int kInput = 0;
// The library is addressed by this id and the binding by the input index, so logged calls are
// matched against kId.
constexpr std::int32_t kId = 101;

// Gives rectangles the same "left,top,right,bottom" text as logged rectangle arguments, so both
// compare as strings and failures print readably.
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
    // The stream is opened first, by board and input, then configured and attached, both by id.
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
    // The second window lies inside output 0, which the bounds already cover, so no SetStream is
    // sent.
    binding->AttachWindow(kInput, second, 0, 0, 0, 0);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"AttachStream"}));
}

TEST_F(BindingTest, SourceRegionMustLieWithinTheSource)
{
    Start();
    // asRegion tells whether the region is accepted and sent with AttachStreamRegion; a rejected
    // or empty region falls back to a plain AttachStream with a zero crop.
    struct Case {
        RECT region;
        bool asRegion;
    } cases[] = {
        {{0, 0, 1600, 1200}, true},                          // the whole source as a region
        {{100, 50, 800, 600}, true}, {{0, 0, 0, 0}, false},  // empty: the whole stream
        {{500, 0, 500, 600}, false},                         // right not above left
        {{0, 0, 1601, 1200}, false},                         // past the source's width
        {{0, 0, 800, 1201}, false},  {{-1, 0, 800, 600}, false},
    };
    HWND window = Window(1001, RECT{0, 0, 640, 480});
    // The same window is attached in every case, so the node's crop is replaced each time and the
    // stream is opened only once.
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
    // False for a window never attached and for a window attached only to another input.
    EXPECT_FALSE(binding->GetWindowCrop(kInput, 4242, &crop));
    EXPECT_FALSE(binding->GetWindowCrop(1, window, &crop));
}

TEST_F(BindingTest, OutputBoundsTakeEveryOutputTheWindowsReachWithExclusiveEdges)
{
    Start();
    // The two outputs span 0 to 1920 and 1920 to 3840 across and 1080 down; a right or bottom edge
    // equal to an output's left or top edge does not reach it.
    struct Case {
        RECT window;
        RECT bounds;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},    // ends exactly where output 1 begins
        {{1900, 0, 1921, 100}, {0, 0, 3840, 1080}},  // reaches one pixel into output 1
        {{1920, 500, 2000, 600}, {1920, 0, 3840, 1080}},
        {{4000, 0, 4100, 100}, {0, 0, 0, 0}},  // reaches no output
        {{0, 1080, 100, 1200}, {0, 0, 0, 0}},  // below the wall
    };
    int handle = 2000;
    for (const Case& c : cases) {
        // A fresh start per case makes every attach change the bounds from nothing, so exactly one
        // SetStream is expected even when no output is reached.
        Stop();
        Start();
        HWND window = Window(++handle, c.window);
        std::size_t mark = Mark();
        binding->AttachWindow(kInput, window, 0, 0, 0, 0);
        StreamRecord record = Record(kInput);
        EXPECT_EQ(Rect(record.outputBounds), Rect(c.bounds)) << Rect(c.window);
        // The bounds bit is set even when the bounds are empty.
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
    // A rectangle inside the covered box leaves the bounds as they are, so nothing is sent.
    binding->UpdateOutputBounds(kInput, 50, 50, 60, 60);
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 0u);  // unchanged

    // In the Static desktop mode output bounds are left to the library.
    binding->SetDesktopMode(DESKTOP_STATIC);
    binding->ApplyDesktop();
    ASSERT_EQ(binding->GetDesktopMode(), DESKTOP_STATIC);
    mark = Mark();
    // In the Static mode the update makes no library call at all, while a new attach still sends
    // one SetStream, without the bounds bit.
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
    // The given rectangle lies inside the covered output 1, so the box and bounds stay and no
    // SetStream is sent.
    binding->UpdateOutputBounds(kInput, 2100, 100, 2200, 200);
    EXPECT_TRUE(CallsSince(mark, "SetStream").empty());
    EXPECT_EQ(Rect(Record(kInput).outputBounds), "1920,0,3840,1080");

    // The first window of an input that cannot be read reaches no output.
    mark = Mark();
    // Input 2 has no other window and 1003 cannot be read, so the box is empty and the bounds sent
    // are all zero.
    binding->AttachWindow(2, 1003, 0, 0, 0, 0);
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Arg("outputBounds"), "0,0,0,0");
}

TEST_F(BindingTest, PreviewReferencesShareOneNode)
{
    Start();
    std::size_t mark = Mark();
    // A window handle of 0 is a preview reference: its rectangle is passed in the region
    // arguments, no AttachStream is made, and a second SetStream follows the one carrying
    // STREAM_PREVIEW.
    binding->AttachWindow(kInput, 0, 100, 100, 420, 340);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"OpenStream", "SetStream", "SetStream"}));
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStream");
    EXPECT_EQ(sets[0].Num("flags") & STREAM_PREVIEW, STREAM_PREVIEW);
    EXPECT_TRUE(Record(kInput).flags & STREAM_PREVIEW);

    mark = Mark();
    binding->AttachWindow(kInput, 0, 100, 100, 420, 340);  // a second reference: flag already set
    EXPECT_EQ(CallsSince(mark, "OpenStream").size(), 0u);
    // Both references share the one node, counted by previewRefs.
    WindowNode* node = binding->FindWindowNode(kInput, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->previewRefs, 2);

    mark = Mark();
    // Dropping one of two references makes no call and leaves the input with windows.
    binding->DetachWindow(kInput, 0);
    EXPECT_TRUE(NamesFrom(mark).empty());
    EXPECT_TRUE(binding->HasWindows(kInput));

    // mark is not taken again, so the names also cover the first detach, which logged nothing; the
    // last reference clears STREAM_PREVIEW with a SetStream before the close.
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
    // Detaching the last window detaches the stream and closes it, then resets the record.
    binding->DetachWindow(kInput, window);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"DetachStream", "CloseStream"}));
    StreamRecord record = Record(kInput);
    // Of the settings bits only SETTING_HIDDEN survives; brightness, contrast and saturation
    // return to 50 with hue 0 and all marked valid, decimation to 0, filtering to the value the
    // reset writes, and the bounds and description are emptied.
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
    // Even with no window left, a detach still closes the stream.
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
    // 400 x 300 then 800 x 600: the prescale takes the larger, with both prescale bits set.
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
    // Shrinking small from 400 x 300 to 300 x 200 stays below the kept 800 x 600, so no SetStream
    // is sent.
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
    // state is a reference, so the reads below see the binding's values after each call.
    const StreamState& state = binding->m_streamStates[kInput];
    ASSERT_EQ(state.largestWidth, 700);
    // The 500 x 400 window held the largest width before the 700 x 500 one took it;
    // prevLargestWidth keeps that 500.
    ASSERT_EQ(state.prevLargestWidth, 500);
    geometry.Add(second, RECT{600, 0, 900, 200});
    // When the holder of the largest width shrinks to 300 x 200, the largest width goes back to
    // the previous holder's 500 with its height 400, and the prescale follows.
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
    // Five CloseStream calls, one per input, open or not; no SetStream is sent, so stored values
    // and the preview flag stay, with only the decimation and prescale bits cleared.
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
    // With a camera record the camera is attached after the open and before the stream is
    // configured.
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
    // 5 is one past the last of the five inputs and INT32_MIN the most negative int; none of these
    // makes a library call, and the getters return 0, null or an empty record.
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

// Windows move, resize and close between the binding's calls without telling
// it: every attach and every bounds update must still see each window where it
// stands now. Checked against the bounds and largest sizes worked out from the
// geometry table alone, over a long random run on three inputs of a 2 x 2 wall.
TEST_F(BindingTest, BoundsAndLargestSizesFollowEveryMoveResizeAndCloseOfTheWindows)
{
    Start("default-like.ini");
    const int inputs[] = {0, 1, 2};
    std::map<int, std::vector<HWND>> attached;
    std::map<HWND, RECT> place;  // readable windows only
    // A fixed seed replays the same run, so a failing step number can be reproduced.
    unsigned seed = 12345;
    const auto next = [&seed](int below) {
        // A linear congruential step in unsigned arithmetic; the low bits of such a generator
        // repeat quickly, so the value is taken from bit 8 up before the modulo.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
    };
    const auto randomRect = [&] {
        // Left from -200 to 3999 and top from -200 to 2199, so windows can start off the wall or
        // past it; widths 1 to 900 and heights 1 to 600 keep every rectangle non-empty.
        const int left = next(4200) - 200;
        const int top = next(2400) - 200;
        return RECT{left, top, left + 1 + next(900), top + 1 + next(600)};
    };
    // What the bounds must be: every output the box of the rectangle and the
    // input's readable windows reaches.
    const auto expectedBounds = [&](int input, const RECT* given) {
        // box starts unset; the first rectangle seeds it, so the zero RECT never widens the box to
        // the origin.
        RECT box{};
        bool hasBox = false;
        const auto grow = [&](const RECT& r) {
            if (!hasBox) {
                box = r;
                hasBox = true;
            }
            box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                       std::max(box.bottom, r.bottom)};
        };
        // The given rectangle is the one the binding is about to see; only windows in place, the
        // readable ones, join it.
        if (given)
            grow(*given);
        for (HWND window : attached[input])
            if (place.count(window))
                grow(place[window]);
        RECT bounds{};
        // Every engine whose bounds intersect the box is added whole; IntersectRect reports no
        // overlap for rectangles that only touch, which gives the exclusive edges, and with no box
        // or no overlap the bounds stay 0,0,0,0.
        for (std::uint32_t e = 0; hasBox && e < binding->m_engineCount; ++e) {
            RECT overlap;
            if (IntersectRect(&overlap, &box, &binding->m_engines[e].bounds))
                UnionRect(&bounds, &bounds, &binding->m_engines[e].bounds);
        }
        return bounds;
    };
    // The largest sizes only grow in a scan: to the largest window now, or kept.
    const auto checkLargest = [&](int input, int widthBefore, int heightBefore, int step) {
        // Starting from the sizes before the call keeps a closed or shrunk window from lowering
        // the expectation: 700 before and windows now 300 and 500 wide give 700.
        int width = widthBefore;
        int height = heightBefore;
        for (HWND window : attached[input]) {
            if (!place.count(window))
                continue;
            width = std::max<int>(width, place[window].right - place[window].left);
            height = std::max<int>(height, place[window].bottom - place[window].top);
        }
        const StreamState& state = binding->m_streamStates[input];
        EXPECT_EQ(state.largestWidth, width) << "step " << step;
        EXPECT_EQ(state.largestHeight, height) << "step " << step;
    };

    HWND handle = 5000;
    for (int step = 0; step < 600; ++step) {
        const int input = inputs[next(3)];
        std::vector<HWND>& windows = attached[input];
        const StreamState& state = binding->m_streamStates[input];
        // An input without windows must get a new one; otherwise next(6) picks 0 or 1 for a new
        // window, a third of the time, 2 for a move, 3 a re-attach, 4 a close and 5 a bounds
        // update.
        const int action = windows.empty() ? 0 : next(6);
        if (action == 0 || action == 1) {
            // A new window; now and then one the geometry cannot read.
            const HWND window = ++handle;
            // About one new window in eight is never added to the geometry and stays unreadable.
            const bool readable = next(8) != 0;
            if (readable) {
                place[window] = randomRect();
                geometry.Add(window, place[window]);
            }
            const int widthBefore = state.largestWidth, heightBefore = state.largestHeight;
            // The expectation is worked out before the attach, with the new window passed as given
            // since it is not yet in attached.
            const RECT expected = expectedBounds(input, readable ? &place[window] : nullptr);
            binding->AttachWindow(input, window, 0, 0, 0, 0);
            windows.push_back(window);
            EXPECT_EQ(Rect(Record(input).outputBounds), Rect(expected)) << "step " << step;
            checkLargest(input, widthBefore, heightBefore, step);
        } else if (action == 2) {
            // Moved or resized behind the binding's back.
            const HWND window = windows[static_cast<std::size_t>(next(static_cast<int>(windows.size())))];
            // Only readable windows move; an unreadable one stays unreadable for the whole run.
            if (place.count(window)) {
                place[window] = randomRect();
                geometry.Add(window, place[window]);
            }
        } else if (action == 3) {
            // A window re-attached with a new source region, as a pan does.
            const HWND window = windows[static_cast<std::size_t>(next(static_cast<int>(windows.size())))];
            // Half of the readable windows also move before being re-attached with region
            // 10,10,200,100.
            if (place.count(window) && next(2)) {
                place[window] = randomRect();
                geometry.Add(window, place[window]);
            }
            const int widthBefore = state.largestWidth, heightBefore = state.largestHeight;
            // The window is passed as given and is also in attached, so it enters the box twice,
            // which changes nothing.
            const RECT expected = expectedBounds(input, place.count(window) ? &place[window] : nullptr);
            binding->AttachWindow(input, window, 10, 10, 200, 100);
            EXPECT_EQ(Rect(Record(input).outputBounds), Rect(expected)) << "step " << step;
            checkLargest(input, widthBefore, heightBefore, step);
        } else if (action == 4) {
            // Closed: gone from the toolkit, then detached.
            const std::size_t at = static_cast<std::size_t>(next(static_cast<int>(windows.size())));
            const HWND window = windows[at];
            // Removed from the geometry before the detach, so the binding cannot read the closed
            // window's place.
            geometry.Remove(window);
            place.erase(window);
            binding->DetachWindow(input, window);
            windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(at));
            if (windows.empty()) {
                EXPECT_EQ(Rect(Record(input).outputBounds), "0,0,0,0") << "step " << step;
            }
        } else {
            // A window reporting its new place after a move.
            const RECT given = randomRect();
            // Bounds for a reported rectangle are worked out with every readable window at its
            // current place, including any moved unseen.
            const RECT expected = expectedBounds(input, &given);
            binding->UpdateOutputBounds(input, given.left, given.top, given.right, given.bottom);
            EXPECT_EQ(Rect(Record(input).outputBounds), Rect(expected)) << "step " << step;
        }
        // The run stops at the first failing step, so one error does not cascade into hundreds of
        // reports.
        if (HasFailure())
            return;
    }
}

// An attach looks each window of its input up once: the attached window for
// its place and client size, every other one for both at once.
TEST_F(BindingTest, AnAttachLooksEachWindowUpOnce)
{
    Start();
    std::vector<HWND> windows;
    for (int i = 0; i < 6; ++i) {
        // Six readable windows of widths 80 to 130, all attached to input 0 before counting
        // starts.
        windows.push_back(Window(7001 + i, RECT{100 * i, 10, 100 * i + 80 + 10 * i, 300}));
        binding->AttachWindow(kInput, windows.back(), 0, 0, 0, 0);
    }
    for (bool staticDesktop : {false, true}) {
        if (staticDesktop) {
            binding->SetDesktopMode(DESKTOP_STATIC);
            binding->ApplyDesktop();
        }
        // Each pass attaches one new window, 7100 then 7101, and re-attaches the existing
        // windows[2], each after placing it at 5,5,50,50.
        for (HWND again : {HWND(7100 + staticDesktop), windows[2]}) {
            geometry.Add(again, RECT{5, 5, 50, 50});
            geometry.lookups.clear();
            binding->AttachWindow(kInput, again, 0, 0, 0, 0);
            // The new window joins the list so its own lookup is checked too; in the Static pass
            // the list also holds 7100 from the first pass.
            if (again != windows[2])
                windows.push_back(again);
            // In the Static mode no bounds are worked out: only the largest-window scan reads.
            for (HWND window : windows)
                EXPECT_EQ(geometry.lookups[window], 1) << window << (staticDesktop ? " static" : "");
        }
    }
}
