/*
 * Exercises the stream-settings part of the vwAPIClass binding against a simulated library,
 * through the BindingFixture test fixture. Each test calls Start, then drives the binding's
 * setters, readers and refresh calls. It checks either the stored StreamRecord returned by Record,
 * or the library calls logged after a Mark position, read back with CallsSince or NamesFrom. The
 * sim object changes input signals, forces call results and reports stream changes, and tests wait
 * on the streams-changed event for those reports to be handled. Attaching a window is what turns
 * many setters from store-only into store-and-send.
 */
#include <functional>

#include "BindingFixture.h"
#include "wallapi/VwApiLoader.h"

namespace {

constexpr int kInput = 0;  // id 101, 1600 x 1200 graphics input
// Both prescale bits in one mask, so one masked comparison checks the state of each bit at once;
// for example, only X set compares equal to SETTING_PRESCALE_X.
constexpr std::uint32_t kPrescaleBits = SETTING_PRESCALE_X | SETTING_PRESCALE_Y;

}  // namespace

TEST_F(BindingTest, SettersSendByTheirRule)
{
    Start();
    // One row per setter: the call to make, and whether it should send SetStream once a window is
    // attached; rows marked false only update the stored record.
    struct Case {
        const char* name;
        std::function<void(vwAPIClass&)> set;
        bool sentWithWindows;
    } cases[] = {
        {"SetCrop", [](vwAPIClass& b) { b.SetCrop(kInput, 0, 0, 10, 10); }, false},
        {"SetFiltering", [](vwAPIClass& b) { b.SetFiltering(kInput, FILTERING_WEAVE); }, false},
        {"SetBrightness", [](vwAPIClass& b) { b.SetBrightness(kInput, 60); }, false},
        {"SetContrast", [](vwAPIClass& b) { b.SetContrast(kInput, 60); }, false},
        {"SetSaturation", [](vwAPIClass& b) { b.SetSaturation(kInput, 60); }, false},
        {"SetHue", [](vwAPIClass& b) { b.SetHue(kInput, 6); }, false},
        {"SetRotation", [](vwAPIClass& b) { b.SetRotation(kInput, ROTATION_180); }, false},
        {"SetColorDecimation", [](vwAPIClass& b) { b.SetColorDecimation(kInput, true); }, false},
        {"SetStreamVisible", [](vwAPIClass& b) { b.SetStreamVisible(kInput, false); }, false},
        {"SetPrescaleNoApply", [](vwAPIClass& b) { b.SetPrescaleNoApply(kInput, 640, 480); }, false},
        {"SetPrescale", [](vwAPIClass& b) { b.SetPrescale(kInput, 640, 480); }, true},
        {"SetPrescaleX", [](vwAPIClass& b) { b.SetPrescaleX(kInput, 640.7); }, true},
        {"SetPrescaleY", [](vwAPIClass& b) { b.SetPrescaleY(kInput, 480.2); }, true},
        {"ClearPrescale", [](vwAPIClass& b) { b.ClearPrescale(kInput); }, true},
        {"ClearPrescaleX", [](vwAPIClass& b) { b.ClearPrescaleX(kInput); }, true},
        {"ClearPrescaleY", [](vwAPIClass& b) { b.ClearPrescaleY(kInput); }, true},
        {"SetDecimationNoApply", [](vwAPIClass& b) { b.SetDecimationNoApply(kInput, 30); }, false},
        {"SetDecimation", [](vwAPIClass& b) { b.SetDecimation(kInput, 30); }, true},
        {"ClearDecimation", [](vwAPIClass& b) { b.ClearDecimation(kInput); }, true},
        {"ResetStreamSettings", [](vwAPIClass& b) { b.ResetStreamSettings(kInput); }, true},
        {"ApplyStream", [](vwAPIClass& b) { b.ApplyStream(kInput); }, true},
    };
    // Without a window only the unconditional apply reaches the library.
    for (const Case& c : cases) {
        // Each case is counted from its own mark, so calls from earlier cases never add to its
        // count.
        std::size_t mark = Mark();
        c.set(*binding);
        // ApplyStream is the only row expected to send with no window attached, so it is picked
        // out by name rather than by a field of its own.
        bool always = std::string(c.name) == "ApplyStream";
        EXPECT_EQ(CallsSince(mark, "SetStream").size(), always ? 1u : 0u) << c.name << " without windows";
    }
    // From here the same rows run again with a window attached. The prescale, decimation, reset
    // and apply rows now send exactly once, while the crop, picture, rotation, visibility and
    // NoApply rows still send nothing.
    binding->AttachWindow(kInput, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    for (const Case& c : cases) {
        std::size_t mark = Mark();
        c.set(*binding);
        EXPECT_EQ(CallsSince(mark, "SetStream").size(), c.sentWithWindows ? 1u : 0u) << c.name << " with windows";
    }
}

TEST_F(BindingTest, PrescaleBitsFollowTheValues)
{
    Start();
    binding->AttachWindow(kInput, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);

    // The source size needs no scaling: stored, both bits set, nothing sent.
    std::size_t mark = Mark();
    binding->SetPrescale(kInput, 1600, 1200);
    EXPECT_EQ(Record(kInput).settings & kPrescaleBits, kPrescaleBits);
    EXPECT_EQ(Record(kInput).prescaleWidth, 1600);
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 0u);

    // A zero height clears the Y bit while the 640 width keeps X, so SetPrescale sets each bit
    // from its own value.
    binding->SetPrescale(kInput, 640, 0);
    EXPECT_EQ(Record(kInput).settings & kPrescaleBits, static_cast<std::uint32_t>(SETTING_PRESCALE_X));

    binding->ClearPrescale(kInput);
    // After a clear, SetPrescaleX with 0 still sets the X bit, unlike the zero height passed to
    // SetPrescale above.
    binding->SetPrescaleX(kInput, 0);
    EXPECT_EQ(Record(kInput).settings & kPrescaleBits, static_cast<std::uint32_t>(SETTING_PRESCALE_X));
    EXPECT_EQ(Record(kInput).prescaleWidth, 0);

    binding->SetPrescaleY(kInput, 719.9);
    EXPECT_EQ(Record(kInput).prescaleHeight, 719);  // truncated
    binding->ClearPrescale(kInput);
    EXPECT_EQ(Record(kInput).settings & kPrescaleBits, 0u);
    EXPECT_EQ(Record(kInput).prescaleHeight, 719);  // value kept

    // Decimation follows the same value rule as SetPrescale, without sending: 0 leaves the bit
    // clear and 25 sets it.
    binding->SetDecimationNoApply(kInput, 0);
    EXPECT_EQ(Record(kInput).settings & SETTING_DECIMATION, 0u);
    binding->SetDecimationNoApply(kInput, 25);
    EXPECT_EQ(Record(kInput).settings & SETTING_DECIMATION, static_cast<std::uint32_t>(SETTING_DECIMATION));
}

TEST_F(BindingTest, RecordSettersAndReaders)
{
    Start();
    binding->SetRotation(kInput, ROTATION_270);
    EXPECT_EQ(binding->GetRotation(kInput), ROTATION_270);
    // Rotation 5 is none of the named values: the reader falls back to ROTATION_NONE and the
    // rotate bits in settings are cleared.
    binding->SetRotation(kInput, 5);
    EXPECT_EQ(binding->GetRotation(kInput), ROTATION_NONE);
    EXPECT_EQ(Record(kInput).settings & SETTING_ROTATE_MASK, 0u);

    binding->SetFiltering(kInput, FILTERING_BOTTOM_FIELD);
    EXPECT_EQ(binding->GetFiltering(kInput), FILTERING_BOTTOM_FIELD);
    // 7 is not a named filtering mode; the raw field is compared with the exact value the binding
    // stores for it, and a later named mode still reads back as set.
    binding->SetFiltering(kInput, 7);
    EXPECT_EQ(Record(kInput).filtering, 0x4000002u);
    binding->SetFiltering(kInput, FILTERING_TOP_FIELD);
    EXPECT_EQ(binding->GetFiltering(kInput), FILTERING_TOP_FIELD);

    binding->SetCrop(kInput, 10, 10, 5, 20);  // empty: stored, bit clear
    EXPECT_EQ(Record(kInput).settings & SETTING_CROP, 0u);
    EXPECT_EQ(Record(kInput).crop.right, 5);
    // A right edge of 50, past the left of 10, makes the area non-empty, so the crop bit is set.
    binding->SetCrop(kInput, 10, 10, 50, 20);
    EXPECT_EQ(Record(kInput).settings & SETTING_CROP, static_cast<std::uint32_t>(SETTING_CROP));

    // A negative hue is stored as given and marks hue valid in colorValid.
    binding->SetHue(kInput, -7);
    EXPECT_EQ(Record(kInput).hue, -7);
    EXPECT_TRUE(Record(kInput).colorValid & COLOR_VALID_HUE);
    binding->SetColorDecimation(kInput, true);
    EXPECT_TRUE(binding->GetColorDecimation(kInput));
    binding->SetColorDecimation(kInput, false);
    EXPECT_FALSE(binding->GetColorDecimation(kInput));

    // Index 0 is ready, index 2 is active with no signal, and -1 is negative, so only 0 reports
    // ready.
    EXPECT_TRUE(binding->IsStreamReady(0));
    EXPECT_FALSE(binding->IsStreamReady(2));  // active without signal
    EXPECT_FALSE(binding->IsStreamReady(-1));
}

TEST_F(BindingTest, ResetStreamSettingsNeedsWindowsAndClearsHiddenToo)
{
    Start();
    // The input is hidden here, so the later reset with a window shows that hidden inputs are
    // cleared as well.
    binding->SetStreamVisible(kInput, false);
    binding->SetBrightness(kInput, 90);
    binding->ResetStreamSettings(kInput);
    EXPECT_EQ(Record(kInput).brightness, 90);  // no windows: nothing changes

    binding->AttachWindow(kInput, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    binding->SetCrop(kInput, 1, 2, 3, 4);
    binding->ResetStreamSettings(kInput);
    StreamRecord record = Record(kInput);
    // With a window, the reset clears every setting bit and puts brightness back to 50, but the
    // crop values set just before stay in the record.
    EXPECT_EQ(record.settings, 0u);
    EXPECT_EQ(record.brightness, 50);
    EXPECT_EQ(record.crop.right, 3);
}

TEST_F(BindingTest, GetStreamTakesTheLibrarysViewAndRefreshKeepsTheProgramsPart)
{
    Start();
    binding->AttachWindow(kInput, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    binding->SetBrightness(kInput, 77);
    binding->ApplyStream(kInput);
    // The library still holds 77 until the refresh below.
    binding->SetBrightness(kInput, 12);  // not sent
    sim.set_signal(101, 1280, 1024, 75, 0);

    // The refresh takes the size from the library's new 1280 x 1024 signal, while the brightness
    // stays at the locally stored 12 rather than the library's 77.
    binding->RefreshStream(kInput);
    StreamRecord record = Record(kInput);
    EXPECT_EQ(record.width, 1280);
    EXPECT_EQ(record.brightness, 12);  // the program's part kept

    EXPECT_EQ(binding->GetStream(kInput), 1);
    EXPECT_EQ(Record(kInput).brightness, 12);  // as last sent by the refresh

    // Without windows a refresh closes the stream in the library.
    std::size_t mark = Mark();
    // Index 1 has no window attached, so the logged calls are the read of the stream followed by
    // its close.
    binding->RefreshStream(1);
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"GetStream", "CloseStream"}));

    // The Static XY mode takes the output bounds out of a refreshed record.
    binding->SetDesktopMode(DESKTOP_STATIC_XY);
    binding->ApplyDesktop();
    binding->RefreshStream(kInput);
    EXPECT_EQ(Record(kInput).settings & SETTING_OUTPUT_BOUNDS, 0u);
}

TEST_F(BindingTest, CalibrationResultsTellExactlyOneFromNonZero)
{
    Start();
    std::size_t mark = Mark();
    EXPECT_TRUE(binding->SetInputPLLRate(kInput, 2200));
    EXPECT_EQ(binding->GetInputPLLRate(kInput), 2200);
    // Setting offsets 8, 4 and then X alone to 12 sends a second call with y still 4, so the
    // single-axis setter reads the current offsets and rewrites both.
    EXPECT_TRUE(binding->SetCaptureStartOffsets(kInput, 8, 4));
    EXPECT_TRUE(binding->SetCaptureOffsetX(kInput, 12));
    EXPECT_EQ(binding->GetCaptureOffsetX(kInput), 12);
    EXPECT_EQ(binding->GetCaptureOffsetY(kInput), 4);
    std::vector<LoggedCall> sets = CallsSince(mark, "SetStreamCaptureStartOffsets");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].Num("x"), 12);
    EXPECT_EQ(sets[1].Num("y"), 4);

    // A result of 2 is success for the plain readers, failure where exactly 1 counts.
    sim.force_result("SetStreamInputPLLRate", 2);
    sim.force_result("SetStreamInputPhaseAdjust", 2);
    sim.force_result("GetStreamInputPLLRate", 2);
    sim.force_result("GetStreamAttribute", 2);
    EXPECT_FALSE(binding->SetInputPLLRate(kInput, 1));
    EXPECT_FALSE(binding->SetInputPhaseAdjust(kInput, 1));
    std::int32_t value = 0;
    // QueryInputPLLRate counts the answer 2 as success, while QueryConnectionType, through
    // GetStreamAttribute, needs exactly 1.
    EXPECT_TRUE(binding->QueryInputPLLRate(kInput, &value));
    EXPECT_FALSE(binding->QueryConnectionType(kInput));

    // The current offsets cannot be read: nothing is sent.
    sim.force_result("GetStreamCaptureStartOffsets", 0);
    mark = Mark();
    EXPECT_FALSE(binding->SetCaptureOffsetX(kInput, 1));
    EXPECT_FALSE(binding->SetCaptureOffsetY(kInput, 1));
    EXPECT_EQ(CallsSince(mark, "SetStreamCaptureStartOffsets").size(), 0u);
    // The failed read also makes the X reader return 0.
    EXPECT_EQ(binding->GetCaptureOffsetX(kInput), 0);

    // Auto detection set locally survives a GetStream that copies the library's view.
    binding->SetAutoDetection(kInput, true);
    binding->GetStream(kInput);
    EXPECT_TRUE(binding->GetAutoDetection(kInput));
}

TEST_F(BindingTest, ChangedInputsMergeWithTheProgramsSettings)
{
    Start();
    binding->AttachWindow(kInput, Window(1001, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    binding->SetPrescaleNoApply(kInput, 1280, 1000);  // the library still has no prescale
    binding->SetBrightness(kInput, 70);
    binding->SetCrop(kInput, 0, 0, 800, 600);

    // The new source of 1920 x 1080 is larger than the prescale of 1280 x 1000:
    // the library's prescale values are taken.
    HANDLE changed = binding->GetStreamsChangedEvent();
    std::size_t mark = Mark();
    sim.set_signal(101, 1920, 1080, 60, 0);
    sim.report_stream(101);
    ASSERT_EQ(WaitForSingleObject(changed, 3000), WAIT_OBJECT_0);
    // Reset after each wait, so the next wait is satisfied only by the next report.
    ResetEvent(changed);
    StreamRecord record = Record(kInput);
    EXPECT_EQ(record.width, 1920);
    EXPECT_EQ(record.prescaleWidth, 0);
    EXPECT_EQ(record.prescaleHeight, 0);
    EXPECT_EQ(record.brightness, 70);
    EXPECT_EQ(record.crop.right, 800);
    EXPECT_EQ(record.settings & SETTING_CROP, static_cast<std::uint32_t>(SETTING_CROP));
    std::vector<LoggedCall> sent = CallsSince(mark, "SetStream");
    ASSERT_EQ(sent.size(), 1u);  // ready and shown: sent at once
    EXPECT_EQ(sent[0].Num("brightness"), 70);
    std::int32_t changes = 0;
    // The source change counter for input 0 counts this one report.
    binding->GetSourceChangeCount(kInput, &changes);
    EXPECT_EQ(changes, 1);

    // A prescale wider than the new source is carried over.
    binding->SetPrescaleNoApply(kInput, 2000, 1200);
    sim.set_signal(101, 1920, 1080, 60, 0);
    sim.report_stream(101);
    ASSERT_EQ(WaitForSingleObject(changed, 3000), WAIT_OBJECT_0);
    ResetEvent(changed);
    EXPECT_EQ(Record(kInput).prescaleWidth, 2000);
    EXPECT_EQ(Record(kInput).prescaleHeight, 1200);

    // A report for an id no input carries changes nothing but still signals.
    sim.report_stray_stream(999);
    ASSERT_EQ(WaitForSingleObject(changed, 3000), WAIT_OBJECT_0);
    ResetEvent(changed);
    // The stream count staying at 5 shows that no record was added for the stray id.
    EXPECT_EQ(binding->m_streamCount, 5u);

    // A not-ready input is merged but not sent.
    mark = Mark();
    binding->AttachWindow(2, Window(1002, RECT{0, 0, 100, 100}), 0, 0, 0, 0);
    mark = Mark();
    // Id 206 is index 2, which has a window but is active without a signal, so the report is
    // merged and no SetStream follows.
    sim.report_stream(206);
    ASSERT_EQ(WaitForSingleObject(changed, 3000), WAIT_OBJECT_0);
    EXPECT_EQ(CallsSince(mark, "SetStream").size(), 0u);
}

TEST_F(BindingTest, ChangedBatchIsMergedWholeWhenTheFillAnswersSuccessAlone)
{
    // Three reports waiting when the new-stream thread starts: one batch.
    const char* const commands[] = {"fill-answer one", "report 101 width=1920 height=1080",
                                    "report 205 width=720 height=288", "report 206 width=1280 height=1024"};
    // 'fill-answer one' makes the fill call answer 1 only; each command must be accepted before
    // Start runs.
    for (const char* command : commands)
        ASSERT_TRUE(CommandBeforeStart("mixed-inputs.ini", command)) << command;
    Start();
    ASSERT_EQ(WaitForSingleObject(binding->GetStreamsChangedEvent(), 5000), WAIT_OBJECT_0);
    const struct {
        int index;
        std::int32_t width, height;
    } merged[] = {{0, 1920, 1080}, {1, 720, 288}, {2, 1280, 1024}};
    // Each of the three inputs gets its new size and a change count of exactly 1, so no report is
    // dropped or applied twice.
    for (const auto& m : merged) {
        EXPECT_EQ(Record(m.index).width, m.width) << m.index;
        EXPECT_EQ(Record(m.index).height, m.height) << m.index;
        std::int32_t changes = 0;
        binding->GetSourceChangeCount(m.index, &changes);
        EXPECT_EQ(changes, 1) << m.index;
    }
    EXPECT_EQ(CallsNamed(Log(), "QueryNewStreams").size(), 2u);  // the count, then one fill
}

TEST_F(BindingTest, NoBatchNoEvent)
{
    Start();
    // Calling the handler directly with no pending report must leave the event unset; the zero
    // timeout only polls it.
    binding->OnNewStreams();  // nothing reported
    EXPECT_EQ(WaitForSingleObject(binding->GetStreamsChangedEvent(), 0), WAIT_TIMEOUT);
}

TEST_F(BindingTest, DescriptionsAreBoundedWithoutCuttingACharacter)
{
    Start();
    // A fresh input has an empty description.
    EXPECT_STREQ(binding->GetStreamDescription(0), "");
    std::string long150(150, 'd');
    binding->SetStreamDescription(0, long150.c_str());
    // The 150-byte text reads back as its first 99 bytes.
    EXPECT_EQ(std::string(binding->GetStreamDescription(0)), std::string(99, 'd'));
    // 98 ASCII bytes and a two-byte character: the character does not fit whole.
    std::string text = std::string(98, 'a') + "\xC3\xA9" + "z";
    binding->SetStreamDescription(0, text.c_str());
    // 98 bytes plus the two-byte character would pass 99, so the whole character is dropped, and
    // the trailing 'z' with it.
    EXPECT_EQ(std::string(binding->GetStreamDescription(0)), std::string(98, 'a'));
    // A null pointer clears the description to empty.
    binding->SetStreamDescription(0, nullptr);
    EXPECT_STREQ(binding->GetStreamDescription(0), "");
}
