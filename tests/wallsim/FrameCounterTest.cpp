// Frame counters: captured at the source rate and rendered at the decimated
// rate while a stream is open and its input ready; 32-bit, wrapping.
#include <gtest/gtest.h>

#include "WallSimTestHelpers.h"

namespace {

// Real time passes between the calls too: allow a few frames more than the clock was moved.
constexpr std::uint32_t kSlack = 6;

class FrameCounterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }

    // Frames counted by both counters of id while the wall's clock moves on by ms.
    std::pair<std::uint32_t, std::uint32_t> FramesOver(std::int32_t id, std::int32_t ms)
    {
        const std::uint32_t c0 = api.GetNumFrameCaptured(id);
        const std::uint32_t r0 = api.GetNumFrameRendered(id);
        wall.Control().advance_time(ms);
        return {api.GetNumFrameCaptured(id) - c0, api.GetNumFrameRendered(id) - r0};
    }

    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
};

#define EXPECT_FRAMES(actual, expected) \
    EXPECT_GE(actual, expected);        \
    EXPECT_LE(actual, (expected) + kSlack)

TEST_F(FrameCounterTest, ClosedStreamsAndInputsWithoutSignalCountNothing)
{
    EXPECT_EQ(FramesOver(101, 1000), std::make_pair(0u, 0u));
    ASSERT_EQ(api.OpenStream(1, 1, 0), 1);  // 206 has no signal
    EXPECT_EQ(FramesOver(206, 1000), std::make_pair(0u, 0u));
}

TEST_F(FrameCounterTest, OpenStreamCountsAtTheSourceRateAndStopsWhenClosed)
{
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);  // 101 at 60 frames per second
    const auto frames = FramesOver(101, 1000);
    EXPECT_FRAMES(frames.first, 60u);
    EXPECT_FRAMES(frames.second, 60u);

    ASSERT_EQ(api.CloseStream(101), 1);
    const std::uint32_t frozen = api.GetNumFrameCaptured(101);
    EXPECT_GE(frozen, 60u);
    EXPECT_EQ(FramesOver(101, 1000), std::make_pair(0u, 0u));
}

struct DecimationCase {
    std::uint32_t settings;
    std::int32_t decimation;
    std::uint32_t rendered;  // per second, for a 60 frames per second source
};

class DecimationTest : public FrameCounterTest, public ::testing::WithParamInterface<DecimationCase> {};

TEST_P(DecimationTest, RenderedRateIsTheDecimationOnlyWhenInUseAndBelowTheSource)
{
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
    StreamRecord r = StreamOf(api, 101);
    r.settings = GetParam().settings;
    r.decimation = GetParam().decimation;
    ASSERT_EQ(api.SetStream(101, &r), 1);
    const auto frames = FramesOver(101, 2000);
    EXPECT_FRAMES(frames.first, 120u);
    EXPECT_FRAMES(frames.second, GetParam().rendered * 2);
}

INSTANTIATE_TEST_SUITE_P(Settings, DecimationTest,
                         ::testing::Values(DecimationCase{SETTING_DECIMATION, 15, 15},
                                           DecimationCase{SETTING_DECIMATION, 59, 59},
                                           DecimationCase{0, 15, 60},                   // bit clear
                                           DecimationCase{SETTING_DECIMATION, 60, 60},  // not below
                                           DecimationCase{SETTING_DECIMATION, 0, 60}));

TEST_F(FrameCounterTest, CountersSetNearTheTopWrapAndGoOn)
{
    ASSERT_EQ(api.OpenStream(1, 0, 0), 1);  // 205 at 25 frames per second
    ASSERT_EQ(wall.Control().set_frame_counters(205, 0xFFFFFFF0u, 0xFFFFFFFFu), 1);
    EXPECT_GE(api.GetNumFrameCaptured(205), 0xFFFFFFF0u);
    wall.Control().advance_time(2000);
    const std::uint32_t captured = api.GetNumFrameCaptured(205);
    const std::uint32_t rendered = api.GetNumFrameRendered(205);
    EXPECT_LT(captured, 0x1000u);  // wrapped
    EXPECT_FRAMES(captured - 0xFFFFFFF0u, 50u);
    EXPECT_FRAMES(rendered - 0xFFFFFFFFu, 50u);
}

TEST_F(FrameCounterTest, CountersOfAClosedStreamCanBeSetAndStay)
{
    ASSERT_EQ(wall.Control().set_frame_counters(102, 4000000000u, 7u), 1);
    wall.Control().advance_time(1000);
    EXPECT_EQ(api.GetNumFrameCaptured(102), 4000000000u);
    EXPECT_EQ(api.GetNumFrameRendered(102), 7u);
    EXPECT_EQ(wall.Control().set_frame_counters(9999, 1, 1), 0);
}

TEST_F(FrameCounterTest, LosingTheSignalStopsTheCounters)
{
    ASSERT_EQ(api.OpenStream(0, 0, 0), 1);
    ASSERT_EQ(wall.Control().set_status(101, STATUS_ACTIVE), 1);
    EXPECT_EQ(FramesOver(101, 1000), std::make_pair(0u, 0u));
    ASSERT_EQ(wall.Control().set_status(101, STATUS_ACTIVE | STATUS_PRESENT), 1);
    EXPECT_FRAMES(FramesOver(101, 1000).first, 60u);
}

}  // namespace
