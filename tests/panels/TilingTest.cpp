// The grid the bulk commands lay their windows out in: the start size, the
// shrinking, both ways of ending a row, and outputs that hold no window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "panels/Tiling.h"
#include "wallapi/VwCodes.h"

namespace {

const RECT kFullHd{0, 0, 1920, 1080};

std::vector<std::pair<int, int>> Positions(const Tiling& tiling)
{
    std::vector<std::pair<int, int>> positions;
    for (const TilePosition& p : tiling.positions)
        positions.emplace_back(p.x, p.y);
    return positions;
}

// Row starts: the y of every window that begins a row, in order.
std::vector<int> RowTops(const Tiling& tiling, int left)
{
    std::vector<int> tops;
    for (const TilePosition& p : tiling.positions)
        if (p.x == left)
            tops.push_back(p.y);
    return tops;
}

TEST(TilingTest, SixteenWindowsThatFitMakeRowsOfFourPerBoardAndRowsOfThreeForAll)
{
    const Tiling board = TileWindows(kFullHd, 480, 270, 16, TileRows::Board);
    EXPECT_EQ(board.width, 480);
    EXPECT_EQ(board.height, 270);
    ASSERT_EQ(board.positions.size(), 16u);
    EXPECT_EQ(RowTops(board, 0), (std::vector<int>{0, 270, 540, 810}));
    EXPECT_EQ(Positions(board)[3], std::make_pair(1440, 0));
    EXPECT_EQ(Positions(board)[15], std::make_pair(1440, 810));

    // A window that would end exactly on the right edge goes to the next row,
    // and the last rows reach below the output.
    const Tiling all = TileWindows(kFullHd, 480, 270, 16, TileRows::All);
    EXPECT_EQ(all.width, 480);
    ASSERT_EQ(all.positions.size(), 16u);
    EXPECT_EQ(RowTops(all, 0), (std::vector<int>{0, 270, 540, 810, 1080, 1350}));
    EXPECT_EQ(Positions(all)[2], std::make_pair(960, 0));
    EXPECT_EQ(Positions(all)[3], std::make_pair(0, 270));
    EXPECT_EQ(Positions(all)[15], std::make_pair(0, 1350));
}

TEST(TilingTest, TheSizeShrinksByFourFifthsUntilTheOutputHoldsEveryWindow)
{
    struct Case {
        int width, height;
        std::uint32_t count;
        int expectedWidth, expectedHeight;
    };
    const std::vector<Case> cases = {
        {480, 270, 17, 384, 216},                             // one shrink: 5 x 5 places
        {0, 300, 1, 250, 250},                                // a side below 1: 250 x 250, which already fits
        {400, -1, 1, 250, 250},    {250, 250, 28, 250, 250},  // 7 x 4 places: no shrink
        {250, 250, 29, 200, 200},  {250, 250, 46, 160, 160}, {250, 250, 73, 128, 128},
        {250, 250, 121, 102, 102}, {250, 250, 181, 81, 81},  {250, 250, 300, 64, 64},
    };
    for (const Case& c : cases) {
        const Tiling tiling = TileWindows(kFullHd, c.width, c.height, c.count, TileRows::Board);
        EXPECT_EQ(tiling.width, c.expectedWidth) << c.width << "x" << c.height << " for " << c.count;
        EXPECT_EQ(tiling.height, c.expectedHeight) << c.width << "x" << c.height << " for " << c.count;
        EXPECT_EQ(tiling.positions.size(), c.count);
    }
}

TEST(TilingTest, RowsStartAtTheOutputsLeftEdgeAndTopOnAnyOutput)
{
    const RECT second{1920, 0, 3840, 1080};
    const Tiling tiling = TileWindows(second, 960, 540, 4, TileRows::Board);
    EXPECT_EQ(Positions(tiling), (std::vector<std::pair<int, int>>{{1920, 0}, {2880, 0}, {1920, 540}, {2880, 540}}));
}

TEST(TilingTest, NoWindowsOrAnOutputThatHoldsNoneGiveNoPlaces)
{
    EXPECT_TRUE(TileWindows(kFullHd, 480, 270, 0, TileRows::All).positions.empty());
    struct Case {
        const char* what;
        RECT output;
        std::uint32_t count;
    };
    const std::vector<Case> cases = {
        {"a GPU outside the table", {0, 0, 0, 0}, 3},
        {"no height", {0, 0, 1920, 0}, 1},
        {"right before left", {1920, 0, 0, 1080}, 1},
        {"one pixel for two windows", {0, 0, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        for (TileRows rows : {TileRows::Board, TileRows::All}) {
            const Tiling tiling = TileWindows(c.output, 480, 270, c.count, rows);
            EXPECT_TRUE(tiling.positions.empty()) << c.what;
        }
    }
    // One pixel still holds one window of 1 x 1 (both sides reach 1 together
    // from a square); from 480 x 270 the height falls below 1 first.
    EXPECT_TRUE(TileWindows(RECT{0, 0, 1, 1}, 480, 270, 1, TileRows::Board).positions.empty());
    const Tiling single = TileWindows(RECT{0, 0, 1, 1}, 250, 250, 1, TileRows::Board);
    EXPECT_EQ(single.positions.size(), 1u);
    EXPECT_EQ(single.width, 1);
}

TEST(TilingTest, UsableInputsAreReadyAndIpInputsAlsoNeedTheirCamera)
{
    EXPECT_TRUE(IsUsableInput(true, STREAM_KIND_RGB, STATUS_PRESENT | STATUS_ACTIVE));
    EXPECT_FALSE(IsUsableInput(false, STREAM_KIND_RGB, 0));
    EXPECT_FALSE(IsUsableInput(true, STREAM_KIND_IP, STATUS_PRESENT | STATUS_ACTIVE));
    EXPECT_TRUE(IsUsableInput(true, STREAM_KIND_IP, STATUS_PRESENT | STATUS_ACTIVE | STATUS_CAMERA_CONNECTED));
    EXPECT_FALSE(IsUsableInput(false, STREAM_KIND_IP, STATUS_CAMERA_CONNECTED));
}

}  // namespace
