#include "BindingFixture.h"

namespace {

// Input 1 of the mixed wall (id 205) stays closed, so its counters move only when set.
constexpr int kInput = 1;
constexpr std::int32_t kId = 205;

}  // namespace

class FrameStatisticsTest : public BindingTest {
protected:
    // One statistics tick after the clock moved by ms and the counters reached the values.
    void Tick(std::int64_t ms, std::uint32_t captured, std::uint32_t rendered)
    {
        FakeClock::now += ms;
        sim.set_frame_counters(kId, captured, rendered);
        binding->UpdateFrameStats();
    }
};

TEST_F(FrameStatisticsTest, RatesOverTheLastTickRoundedAndCapped)
{
    FakeClock::now = 0;
    Start("mixed-inputs.ini", true);
    EXPECT_EQ(binding->GetRenderedFps(kInput), 0);  // before the first tick
    Tick(1000, 0, 0);
    struct Case {
        std::uint32_t frames;
        std::int64_t ms;
        int fps;
    } cases[] = {
        {120, 2000, 60}, {121, 2000, 61}, {300, 2000, 99}, {0, 2000, 0}, {4, 10000, 0},  // 0.4 per second
        {5, 10000, 1},                                                                   // 0.5 per second
        {1, 2000, 1},
    };
    std::uint32_t captured = 0;
    std::uint32_t rendered = 0;
    for (const Case& c : cases) {
        captured += c.frames;
        rendered += 2 * c.frames;
        Tick(c.ms, captured, rendered);
        EXPECT_EQ(binding->GetCapturedFps(kInput), c.fps) << c.frames << " in " << c.ms;
    }
    // Rendered and captured are measured apart: twice the frames, twice the rate (capped).
    captured = rendered = 0;
    Tick(2000, captured, rendered);
    Tick(2000, 60, 120);
    EXPECT_EQ(binding->GetCapturedFps(kInput), 30);
    EXPECT_EQ(binding->GetRenderedFps(kInput), 60);
    EXPECT_EQ(binding->GetCapturedFps(-1), 0);
    EXPECT_EQ(binding->GetRenderedFps(5), 0);
}

TEST_F(FrameStatisticsTest, CountersWrapAroundAtThirtyTwoBits)
{
    FakeClock::now = 0;
    Start("mixed-inputs.ini", true);
    Tick(1000, 0xFFFFFFF0u, 0xFFFFFFC0u);
    Tick(2000, 0x00000050u, 0x00000038u);  // 0x60 = 96 and 0x78 = 120 frames across the wrap
    EXPECT_EQ(binding->GetCapturedFps(kInput), 48);
    EXPECT_EQ(binding->GetRenderedFps(kInput), 60);
    // A counter that went backwards reads as a huge delta: the cap.
    Tick(2000, 0x00000040u, 0x00000038u);
    EXPECT_EQ(binding->GetCapturedFps(kInput), 99);
    EXPECT_EQ(binding->GetRenderedFps(kInput), 0);
    // No time passed: no rate.
    Tick(0, 0x00000050u, 0x00000040u);
    EXPECT_EQ(binding->GetCapturedFps(kInput), 0);
}

TEST_F(FrameStatisticsTest, ReadsCountersOfEveryInputById)
{
    FakeClock::now = 0;
    Start("mixed-inputs.ini", true);
    std::size_t mark = Mark();
    binding->UpdateFrameStats();
    std::vector<LoggedCall> rendered = CallsSince(mark, "GetNumFrameRendered");
    std::vector<LoggedCall> captured = CallsSince(mark, "GetNumFrameCaptured");
    ASSERT_GE(rendered.size(), 5u);
    ASSERT_GE(captured.size(), 5u);
    const std::int32_t ids[] = {101, 205, 206, 317, 318};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rendered[static_cast<std::size_t>(i)].Num("id"), ids[i]);
        EXPECT_EQ(captured[static_cast<std::size_t>(i)].Num("id"), ids[i]);
    }
}

TEST_F(FrameStatisticsTest, ResetAfterTheLastWindowZeroesTheRates)
{
    FakeClock::now = 0;
    Start("mixed-inputs.ini", true);
    Tick(1000, 0, 0);
    Tick(2000, 120, 120);
    ASSERT_EQ(binding->GetRenderedFps(kInput), 60);
    HWND window = Window(1001, RECT{0, 0, 100, 100});
    binding->AttachWindow(kInput, window, 0, 0, 0, 0);
    binding->DetachWindow(kInput, window);
    EXPECT_EQ(binding->GetRenderedFps(kInput), 0);
    EXPECT_EQ(binding->GetCapturedFps(kInput), 0);
    EXPECT_EQ(binding->m_streamStates[kInput].counterDelta, 1);
}
