// The walls the library simulates: the built-in default wall and the test
// walls of tests/walls, read from WALLSIM_CONFIG.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "WallSimTestHelpers.h"

namespace {

// One row of expected counts for a wall file. An empty file name leaves the config empty, which
// selects the built-in wall.
struct WallShape {
    const char* file;
    std::uint32_t engines;
    std::uint32_t boards;
    std::uint32_t fpgas;
    std::uint32_t streams;
};

class WallShapeTest : public ::testing::TestWithParam<WallShape> {};

TEST_P(WallShapeTest, CountsMatchTheWallFileAndArraysFillTheSameNumber)
{
    const WallShape& shape = GetParam();
    // Each count is read twice. A null pointer asks only for the count, and QueryStreams is then
    // also called with a buffer to check that filling it returns the same number.
    SimulatedWall wall(WallOptions(shape.file));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();

    EXPECT_EQ(api.GetEngines(nullptr), shape.engines);
    EXPECT_EQ(api.GetInputBoards(nullptr), shape.boards);
    EXPECT_EQ(api.GetInputFPGAs(nullptr), shape.fpgas);
    EXPECT_EQ(api.QueryStreams(nullptr), shape.streams);

    // One record more than expected acts as a guard. Filling every byte with 0xAB shows any write
    // past the last real record, because the guard's board field would no longer read 0xABABABAB.
    std::vector<StreamRecord> streams(shape.streams + 1);
    std::memset(streams.data(), 0xAB, streams.size() * sizeof(StreamRecord));
    EXPECT_EQ(api.QueryStreams(streams.data()), shape.streams);
    // The record after the last one is not touched.
    EXPECT_EQ(streams.back().board, static_cast<std::int32_t>(0xABABABAB));
}

INSTANTIATE_TEST_SUITE_P(Walls, WallShapeTest,
                         ::testing::Values(WallShape{"", 4, 3, 3, 6}, WallShape{"default-like.ini", 4, 3, 3, 6},
                                           WallShape{"no-gpu.ini", 0, 1, 0, 1}, WallShape{"no-inputs.ini", 1, 0, 0, 0},
                                           WallShape{"mixed-inputs.ini", 2, 2, 2, 5}),
                         [](const auto& info) {
                             // Test parameter names may hold only letters, digits and '_'. The
                             // built-in wall gets "builtin", and "default-like.ini" becomes
                             // "default_like_ini".
                             std::string name = *info.param.file ? info.param.file : "builtin";
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(DefaultWall, IsTwoByTwoOutputsWithIdsThatAreNotIndexes)
{
    SimulatedWall wall;
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();

    DesktopRecord d = {};
    ASSERT_EQ(api.GetDesktop(&d), 1);
    EXPECT_EQ(d.width, 3840);
    EXPECT_EQ(d.height, 2160);
    EXPECT_EQ(d.flags, 0x4u | 0x20u | 0x80u | 0x800u);

    EngineRecord engines[4] = {};
    ASSERT_EQ(api.GetEngines(engines), 4u);
    // The four engines tile the 3840x2160 desktop in row order: top-left, top-right, bottom-left,
    // bottom-right. They are compared bytewise, so every field of each RECT must match.
    const RECT expected[4] = {
        {0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&engines[i].bounds, &expected[i], sizeof(RECT)), 0) << "engine " << i;

    const auto streams = AllStreams(api);
    ASSERT_EQ(streams.size(), 6u);
    int notReady = 0;
    bool kinds[3] = {false, false, false};
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Ids that differ from list positions catch code that passes an index where a stream id is
        // expected.
        EXPECT_NE(streams[i].id, static_cast<std::int32_t>(i));
        // A stream counts as ready only with both bits set; one bit alone counts as not ready.
        const bool ready = (streams[i].status & (STATUS_PRESENT | STATUS_ACTIVE)) == (STATUS_PRESENT | STATUS_ACTIVE);
        notReady += ready ? 0 : 1;
        kinds[0] |= streams[i].kind == STREAM_KIND_RGB;
        kinds[1] |= streams[i].kind == STREAM_KIND_YUV;
        kinds[2] |= streams[i].kind == STREAM_KIND_IP;
    }
    EXPECT_EQ(notReady, 1);
    EXPECT_TRUE(kinds[0] && kinds[1] && kinds[2]);
}

// Everything the program reads of a wall, as labelled bytes, so that two walls can be compared whole.
std::map<std::string, std::string> WallImage(const VwApiTable& api)
{
    std::map<std::string, std::string> image;
    std::string part = "desktop";
    // add appends to whichever label part holds at the moment, so part is reassigned before each
    // group of records.
    auto add = [&](const void* p, std::size_t n) { image[part].append(static_cast<const char*>(p), n); };
    DesktopRecord d = {};
    api.GetDesktop(&d);
    add(&d, sizeof d);
    part = "engines";
    // Each list is sized from a null-pointer count query and then filled.
    std::vector<EngineRecord> engines(api.GetEngines(nullptr));
    api.GetEngines(engines.data());
    add(engines.data(), engines.size() * sizeof(EngineRecord));
    part = "boards";
    std::vector<InputBoardRecord> boards(api.GetInputBoards(nullptr));
    api.GetInputBoards(boards.data());
    add(boards.data(), boards.size() * sizeof(InputBoardRecord));
    part = "fpgas";
    std::vector<FpgaRecord> fpgas(api.GetInputFPGAs(nullptr));
    api.GetInputFPGAs(fpgas.data());
    add(fpgas.data(), fpgas.size() * sizeof(FpgaRecord));
    part = "modes";
    std::vector<InputModeRecord> modes(api.GetInputModeList(nullptr, 0));
    api.GetInputModeList(modes.data(), static_cast<std::uint32_t>(modes.size()));
    add(modes.data(), modes.size() * sizeof(InputModeRecord));
    for (const StreamRecord& s : AllStreams(api)) {
        // Stream records are labelled by id, so the walls are matched id by id, not by list order.
        // The decoder record and the IP mode of the stream's board go under a separate "decoder"
        // label.
        part = "stream " + std::to_string(s.id);
        add(&s, sizeof s);
        std::int32_t values[5] = {};
        api.GetStreamAttribute(s.id, 23, &values[0]);
        api.GetStreamAttribute(s.id, 24, &values[1]);
        api.GetStreamInputPLLRate(s.id, &values[2]);
        api.GetStreamCaptureStartOffsets(s.id, &values[3], &values[4]);
        add(values, sizeof values);
        SmdInfoRecord smd = {};
        api.GetSMD(s.id, &smd);
        part = "decoder " + std::to_string(s.id);
        add(&smd, sizeof smd);
        std::int32_t ipMode = 0;
        api.GetIPInputMode(s.board, &ipMode);
        add(&ipMode, sizeof ipMode);
    }
    return image;
}

TEST(DefaultWall, DefaultLikeFileDescribesTheBuiltInWall)
{
    std::map<std::string, std::string> builtIn;
    {
        // The built-in wall is built and read inside its own scope, so it is destroyed before the
        // file wall is made and the two never exist at the same time.
        SimulatedWall wall;
        ASSERT_TRUE(wall.Loaded()) << wall.Error();
        builtIn = WallImage(wall.Api());
    }
    SimulatedWall wall(WallOptions("default-like.ini"));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const auto fromFile = WallImage(wall.Api());
    // at() throws when the file wall lacks a label that the built-in wall has, so a missing part
    // fails the test instead of comparing as empty.
    ASSERT_EQ(fromFile.size(), builtIn.size());
    for (const auto& part : builtIn)
        EXPECT_TRUE(fromFile.at(part.first) == part.second) << part.first << " differs";
}

TEST(MixedInputs, EachInputReportsItsKindSignalAndSettings)
{
    SimulatedWall wall(WallOptions("mixed-inputs.ini"));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();

    const auto streams = AllStreams(api);
    ASSERT_EQ(streams.size(), 5u);
    // The streams are listed in ascending id order across boards.
    const std::int32_t ids[5] = {101, 205, 206, 317, 318};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(streams[i].id, ids[i]);

    const StreamRecord video = StreamOf(api, 205);
    EXPECT_EQ(video.flags & STREAM_INTERLACED, STREAM_INTERLACED);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.kind, STREAM_KIND_YUV);
    EXPECT_EQ(StreamOf(api, 101).flags & STREAM_INTERLACED, 0u);

    // ACTIVE without PRESENT is the state of an input with no signal.
    EXPECT_EQ(StreamOf(api, 206).status, STATUS_ACTIVE);  // no signal
    EXPECT_EQ(StreamOf(api, 317).status, STATUS_PRESENT | STATUS_ACTIVE | STATUS_CAMERA_CONNECTED);
    EXPECT_EQ(StreamOf(api, 318).status, STATUS_PRESENT | STATUS_ACTIVE);

    std::int32_t connection = 0, attribute24 = 0, pll = 0, phase = 0, x = 0, y = 0;
    EXPECT_EQ(api.GetStreamAttribute(101, 23, &connection), 1);
    EXPECT_EQ(connection, CONNECTION_VGA);
    EXPECT_EQ(api.GetStreamAttribute(101, 24, &attribute24), 1);
    EXPECT_EQ(attribute24, 7);
    EXPECT_EQ(api.GetStreamAttribute(205, 23, &connection), 1);
    EXPECT_EQ(connection, CONNECTION_SVIDEO);
    EXPECT_EQ(api.GetStreamInputPLLRate(101, &pll), 1);
    EXPECT_EQ(pll, 2160);
    EXPECT_EQ(api.GetStreamInputPhaseAdjust(101, &phase), 1);
    EXPECT_EQ(phase, 12);
    EXPECT_EQ(api.GetStreamCaptureStartOffsets(101, &x, &y), 1);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 4);

    std::int32_t code = 0;
    // The IP input mode is looked up by board number, not by stream id.
    EXPECT_EQ(api.GetIPInputMode(2, &code), 1);
    EXPECT_EQ(code, 0x88a);

    // The camera configured on 317 is connected from the start.
    CameraRecord camera = {};
    ASSERT_EQ(api.GetCameraEx(317, &camera), 1);
    EXPECT_EQ(camera.type, 2);
    // The address is packed with its first octet in the lowest byte: 192.168.10.21.
    EXPECT_EQ(camera.ip, 192u | 168u << 8 | 10u << 16 | 21u << 24);
    EXPECT_STREQ(camera.user, "viewer");
    EXPECT_EQ(camera.width, 1280);
    EXPECT_EQ(camera.height, 720);

    SmdInfoRecord smd = {};
    ASSERT_NE(api.GetSMD(317, &smd), 0);
    EXPECT_STREQ(smd.serial, "SMD-TEST-0317");
    EXPECT_EQ(smd.versionMajor, 2);
    EXPECT_EQ(smd.versionMinor, 4);
    EXPECT_EQ(smd.versionBuild, 118);
    // The decoder's address is four bytes in dotted order.
    const std::uint8_t ip[4] = {10, 20, 0, 31};
    EXPECT_EQ(std::memcmp(smd.ip, ip, 4), 0);
}

TEST(WallFile, BadValueFallsBackToItsDefaultAndTheRestIsRead)
{
    TempDir dir;
    // Rate and Kind hold unreadable values, and Status holds one flag name that is not recognised.
    // Each of these falls back to its default as a whole, and Status does not keep only the flags
    // it knows. Size is still read.
    const std::string path = dir.Write("bad.ini",
                                       "[Engine0]\nBounds = 0,0,800,600\n"
                                       "[Input0]\nId = 42\nSize = 800x600\nRate = fast\nKind = hdmi\n"
                                       "Status = present|sleepy\n");
    SimulatedWall::Options o;
    o.config = path;
    SimulatedWall wall(o);
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const StreamRecord s = StreamOf(wall.Api(), 42);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.sourceRate, 60);
    EXPECT_EQ(s.kind, STREAM_KIND_RGB);
    EXPECT_EQ(s.status, STATUS_PRESENT | STATUS_ACTIVE);
}

TEST(WallFile, MissingFileGivesAnEmptyWall)
{
    TempDir dir;
    SimulatedWall::Options o;
    // A config file that does not exist is not an error: the wall loads with no engines and no
    // streams.
    o.config = dir.File("no-such-wall.ini");
    SimulatedWall wall(o);
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    EXPECT_EQ(wall.Api().GetEngines(nullptr), 0u);
    EXPECT_EQ(wall.Api().QueryStreams(nullptr), 0u);
}

}  // namespace

TEST(WallFile, AbsurdSizesAreReadAsTheyStandWithDefaultsHeldInRange)
{
    SimulatedWall wall(WallOptions("absurd-sizes.ini"));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();
    DesktopRecord desktop = {};
    ASSERT_NE(api.GetDesktop(&desktop), 0);
    EXPECT_EQ(desktop.width, INT32_MIN);
    EXPECT_EQ(desktop.height, INT32_MAX);
    // The default PLL rate, width + width / 4, stops at the largest int32.
    for (std::int32_t id : {101, 102}) {
        // 1717986919 is the smallest width at which the default overflows: 1717986919 + 1717986919
        // / 4 = 1717986919 + 429496729 = 2147483648, one more than INT32_MAX, so the rate is held
        // at INT32_MAX.
        EXPECT_GE(StreamOf(api, id).width, 1717986919) << id;
        std::int32_t pll = 0;
        ASSERT_NE(api.GetStreamInputPLLRate(id, &pll), 0) << id;
        EXPECT_EQ(pll, INT32_MAX) << id;
    }
}
