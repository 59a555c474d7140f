// The preview surface: granted sizes, byte counts and the test pattern of an input.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "WallSimTestHelpers.h"

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wall.Loaded()) << wall.Error(); }

    // Creates a surface asked for at w x h and returns the size granted (0 x 0 when refused).
    std::pair<std::int32_t, std::int32_t> Create(std::int32_t w, std::int32_t h)
    {
        return api.CreatePreviewSurface(&w, &h) ? std::make_pair(w, h) : std::make_pair(0, 0);
    }

    // The surface's picture of id, with 64 guard bytes after it.
    std::vector<std::uint8_t> Picture(std::int32_t id, std::size_t bytes)
    {
        std::vector<std::uint8_t> buf(bytes + 64, 0xEE);
        EXPECT_NE(api.LockPreviewSurface(id, buf.data()), 0);
        EXPECT_NE(api.UnlockPreviewSurface(id), 0);
        return buf;
    }

    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
};

TEST_F(PreviewTest, WidthIsRoundedUpToSixteen)
{
    EXPECT_EQ(Create(320, 240), std::make_pair(320, 240));
    EXPECT_EQ(Create(321, 200), std::make_pair(336, 200));
    EXPECT_EQ(Create(1, 1), std::make_pair(16, 1));
    EXPECT_EQ(Create(0, 240), std::make_pair(0, 0));
    std::int32_t w = 320;
    EXPECT_EQ(api.CreatePreviewSurface(&w, nullptr), 0);
    EXPECT_EQ(api.CreatePreviewSurface(nullptr, &w), 0);
}

TEST_F(PreviewTest, GrantAndRefuseSwitches)
{
    ASSERT_EQ(wall.Control().set_preview_grant(200, 100), 1);
    EXPECT_EQ(Create(640, 480), std::make_pair(200, 100));
    EXPECT_EQ(api.LockPreviewSurface(101, nullptr), 200 * 100 * 4);

    ASSERT_EQ(wall.Control().set_preview_refuse(1), 1);
    std::int32_t w = 640, h = 480;
    EXPECT_EQ(api.CreatePreviewSurface(&w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    ASSERT_EQ(wall.Control().set_preview_refuse(0), 1);
    ASSERT_EQ(wall.Control().set_preview_grant(0, 0), 1);
    EXPECT_EQ(Create(100, 50), std::make_pair(112, 50));
    EXPECT_EQ(wall.Control().set_preview_grant(-1, 5), 0);
}

TEST_F(PreviewTest, LockFillsExactlyTheSurfaceWithADeterministicPatternOfTheInput)
{
    const auto size = Create(320, 240);
    const std::size_t bytes = static_cast<std::size_t>(size.first * size.second * 4);
    ASSERT_EQ(api.LockPreviewSurface(205, nullptr), static_cast<std::int32_t>(bytes));

    const auto first = Picture(205, bytes);
    for (std::size_t i = bytes; i < first.size(); ++i)
        ASSERT_EQ(first[i], 0xEE) << "byte " << i << " written beyond the surface";
    for (std::size_t i = 3; i < bytes; i += 4)
        ASSERT_EQ(first[i], 0) << "unused byte of pixel " << i / 4;

    EXPECT_EQ(Picture(205, bytes), first);
    EXPECT_NE(Picture(206, bytes), first);

    // The top rows carry the stream id in 32 cells, most significant bit first.
    std::uint32_t id = 0;
    for (int cell = 0; cell < 32; ++cell) {
        const int x = cell * size.first / 32 + size.first / 64;
        const std::uint8_t red = first[static_cast<std::size_t>(x) * 4 + 2];
        id = id << 1 | (red > 128 ? 1u : 0u);
    }
    EXPECT_EQ(id, 205u);
}

TEST_F(PreviewTest, SurfaceThatGrewAfterTheByteCountIsNotCopied)
{
    Create(64, 64);
    const std::int32_t bytes = api.LockPreviewSurface(101, nullptr);
    ASSERT_EQ(bytes, 64 * 64 * 4);
    std::thread([&] { Create(128, 128); }).join();  // another user of the surface

    std::vector<std::uint8_t> buf(static_cast<std::size_t>(bytes), 0xEE);
    EXPECT_EQ(api.LockPreviewSurface(101, buf.data()), 0);
    EXPECT_EQ(buf[0], 0xEE);
    // Asking again gives the new count, and then the copy.
    buf.assign(static_cast<std::size_t>(api.LockPreviewSurface(101, nullptr)), 0xEE);
    EXPECT_EQ(buf.size(), 128u * 128u * 4u);
    EXPECT_NE(api.LockPreviewSurface(101, buf.data()), 0);
}

TEST_F(PreviewTest, NoSurfaceOrUnknownIdLocksNothing)
{
    EXPECT_EQ(api.LockPreviewSurface(101, nullptr), 0);  // none created yet
    Create(64, 64);
    EXPECT_EQ(api.LockPreviewSurface(5, nullptr), 0);  // an index, not an id
    std::vector<std::uint8_t> buf(64 * 64 * 4, 0xEE);
    EXPECT_EQ(api.LockPreviewSurface(5, buf.data()), 0);
    EXPECT_EQ(buf[0], 0xEE);

    EXPECT_NE(api.ReleasePreviewSurface(), 0);
    EXPECT_EQ(api.LockPreviewSurface(101, nullptr), 0);
    EXPECT_EQ(api.LockPreviewSurface(101, buf.data()), 0);
}

}  // namespace
