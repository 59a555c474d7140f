// SetDesktop and GetDesktop: the program's first record carries only the mode.
#include <gtest/gtest.h>

#include "WallSimTestHelpers.h"

namespace {

std::string WallWithFlags(const TempDir& dir, std::uint32_t flags)
{
    return dir.Write("wall.ini", "[Desktop]\nWidth = 3840\nHeight = 2160\nColorKey = 1,2,3\nFlags = " +
                                     std::to_string(flags) + "\n[Engine0]\nBounds = 0,0,3840,2160\n");
}

struct FlagCase {
    std::uint32_t wall;      // flags the wall starts with
    std::uint32_t sent;      // flags of the sizeless record sent
    std::uint32_t expected;  // flags read back
};

class SizelessDesktopTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(SizelessDesktopTest, KeepsSizeAndKeyAndTakesTheModeAndAnyOverlayBits)
{
    TempDir dir;
    SimulatedWall::Options o;
    o.config = WallWithFlags(dir, GetParam().wall);
    SimulatedWall wall(o);
    ASSERT_TRUE(wall.Loaded()) << wall.Error();

    DesktopRecord sent = {};
    sent.flags = GetParam().sent;
    ASSERT_EQ(wall.Api().SetDesktop(&sent), 1);

    DesktopRecord d = {};
    ASSERT_EQ(wall.Api().GetDesktop(&d), 1);
    EXPECT_EQ(d.width, 3840);
    EXPECT_EQ(d.height, 2160);
    EXPECT_EQ(d.colorKey[0], 1);
    EXPECT_EQ(d.colorKey[1], 2);
    EXPECT_EQ(d.colorKey[2], 3);
    EXPECT_EQ(d.flags, GetParam().expected) << std::hex << d.flags;
}

INSTANTIATE_TEST_SUITE_P(Flags, SizelessDesktopTest,
                         ::testing::Values(
                             // The program's start: Dynamic XY alone keeps triple overlay at 32 bits.
                             FlagCase{0x8a4, 0x800, 0x8a4}, FlagCase{0x4a4, 0x800, 0x8a4},
                             // Static: every mode bit cleared.
                             FlagCase{0x810000a4, 0x0, 0xa4},
                             // Dynamic 32 MB replaces Dynamic XY; a bit the program does not name stays.
                             FlagCase{0x8a4 | 0x100, 0x82000000, 0x820001a4},
                             // An overlay choice replaces the overlay bits.
                             FlagCase{0x8a4, 0x800 | 0x1, 0x801}, FlagCase{0x8a4, 0x800 | 0x4 | 0x10 | 0x40, 0x854}));

TEST(Desktop, RecordWithASizeTakesSizeAndKeyColour)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    DesktopRecord sent = {};
    sent.width = 1920;
    sent.height = 1080;
    sent.flags = 0x800 | 0xa4;
    sent.colorKey[0] = 16;
    ASSERT_EQ(wall.Api().SetDesktop(&sent), 1);
    DesktopRecord d = {};
    ASSERT_EQ(wall.Api().GetDesktop(&d), 1);
    EXPECT_EQ(d.width, 1920);
    EXPECT_EQ(d.height, 1080);
    EXPECT_EQ(d.colorKey[0], 16);
    EXPECT_EQ(d.colorKey[2], 0);
}

TEST(Desktop, NullRecordsAreRefused)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    EXPECT_EQ(wall.Api().SetDesktop(nullptr), 0);
    EXPECT_EQ(wall.Api().GetDesktop(nullptr), 0);
}

}  // namespace
