// What the stream menu's capture and decoder commands compute without windows.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "wall/DecoderInfo.h"
#include "wall/StreamCapture.h"

TEST(StreamMenuRules, PreviewHoldsTheSurfaceOnlyWhenLargeEnough)
{
    EXPECT_TRUE(PreviewHoldsSurface(320 * 240 * 4, 320, 240));
    EXPECT_TRUE(PreviewHoldsSurface(320 * 240 * 4 + 16, 320, 240));
    EXPECT_FALSE(PreviewHoldsSurface(320 * 240 * 4 - 1, 320, 240));
    EXPECT_FALSE(PreviewHoldsSurface(0, 320, 240));
    EXPECT_FALSE(PreviewHoldsSurface(100, 0, 240));
    EXPECT_FALSE(PreviewHoldsSurface(100, 320, 0));
    EXPECT_FALSE(PreviewHoldsSurface(100, -4, -4));
    // w x h x 4 past 32 bits is still compared truthfully.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    EXPECT_FALSE(PreviewHoldsSurface(std::numeric_limits<std::int32_t>::max(), 65536, 65536));
    EXPECT_FALSE(PreviewHoldsSurface(big, big, 1));
}

TEST(StreamMenuRules, PixelsPackedAsRedGreenBlue)
{
    std::vector<std::uint8_t> pixels = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99};
    PackBgrxAsRgb(pixels.data(), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 9),
              (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(StreamMenuRules, DecoderTexts)
{
    SmdInfoRecord info;
    std::memset(&info, 0, sizeof info);
    info.ip[0] = 10, info.ip[1] = 0, info.ip[2] = 2, info.ip[3] = 31;
    info.versionMajor = 2, info.versionMinor = 4, info.versionBuild = 118;
    std::strcpy(info.serial, "SMD-317");
    DecoderTexts t = DecoderInfoTexts(info);
    EXPECT_EQ(t.address, "10.0.2.31");
    EXPECT_EQ(t.version, "2.4.118");
    EXPECT_EQ(t.serial, "SMD-317");
    // A serial that fills its field without a terminator stops at the field's end.
    std::memset(info.serial, 'S', sizeof info.serial);
    info.versionMajor = 0x41414141;
    EXPECT_EQ(DecoderInfoTexts(info).serial, std::string(sizeof info.serial, 'S'));

    EXPECT_EQ(DecoderInputEntry(4, true, true), "4");
    EXPECT_EQ(DecoderInputEntry(5, true, false), "5 - camera inactive");
    EXPECT_EQ(DecoderInputEntry(7, false, false), "7 - inactive");
}
