// The wall simulated when WALLSIM_CONFIG is not set: four 1920 x 1080 outputs
// in a 2 x 2 desktop, two graphics, two video and two IP inputs on three
// boards. Stream ids are not the input indexes. tests/walls/default-like.ini
// describes the same wall.
#include <cstring>

#include "WallConfig.h"
#include "wallapi/VwCodes.h"

namespace {

// Every input made here starts present and active, with a PLL rate taken from its width alone. IP
// inputs also get a decoder serial built from the stream id and the decoder address
// 10.0.board.(input + 10): board 2, input 1, id 318 gives "SMD-318" and 10.0.2.11.
InputConfig Input(std::int32_t board, std::int32_t input, std::int32_t id, std::uint32_t kind, std::int32_t width,
                  std::int32_t height, std::int32_t rate, bool interlaced, std::int32_t connection)
{
    InputConfig in;
    in.board = board;
    in.input = input;
    in.id = id;
    in.kind = kind;
    in.width = width;
    in.height = height;
    in.rate = rate;
    in.interlaced = interlaced;
    in.status = STATUS_PRESENT | STATUS_ACTIVE;
    in.connection = connection;
    in.pllRate = DefaultPllRate(width);
    if (kind == STREAM_KIND_IP) {
        in.decoderSerial = "SMD-" + std::to_string(id);
        const std::uint8_t ip[4] = {10, 0, static_cast<std::uint8_t>(board), static_cast<std::uint8_t>(input + 10)};
        std::memcpy(in.decoderIp, ip, 4);
    }
    return in;
}

}  // namespace

// The desktop flags take one bit from each group that SetDesktop replaces: DYNAMIC_XY from the
// mode bits, OVERLAY, 32BIT and TRIPLE from the overlay bits.
WallConfig DefaultWallConfig()
{
    WallConfig wall;
    wall.desktop.width = 3840;
    wall.desktop.height = 2160;
    wall.desktop.flags = DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE | DESKFLAG_DYNAMIC_XY;
    wall.desktop.colorKey[0] = 255;
    wall.desktop.colorKey[1] = 0;
    wall.desktop.colorKey[2] = 255;

    // The four engines quarter the 3840 x 2160 desktop, left to right and then top to bottom.
    wall.engines = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {0, 1080, 1920, 2160}, {1920, 1080, 3840, 2160}};
    wall.boards = {{0, "KSV-RGB-000117", 0x884}, {1, "KSV-VID-000342", 0x884}, {2, "KSV-IPD-000561", 0x884}};

    // The record is zeroed once and then reused, so every field not set in these comma-separated
    // assignments stays zero in all three FPGA records.
    FpgaRecord fpga = {};
    fpga.board = 0, fpga.versionMajor = 3, fpga.versionMinor = 2, fpga.model = 1;
    wall.fpgas.push_back(fpga);
    fpga.board = 1, fpga.versionMajor = 2, fpga.versionMinor = 7, fpga.model = 2;
    wall.fpgas.push_back(fpga);
    fpga.board = 2, fpga.versionMajor = 1, fpga.versionMinor = 4, fpga.model = 8;
    wall.fpgas.push_back(fpga);

    // Inputs are listed board by board, two per board, so the vector index differs from the stream
    // id: index 3 is board 1, input 1, stream 206.
    wall.inputs = {
        Input(0, 0, 101, STREAM_KIND_RGB, 1920, 1080, 60, false, CONNECTION_DVI_HDMI),
        Input(0, 1, 102, STREAM_KIND_RGB, 1280, 1024, 60, false, CONNECTION_VGA),
        Input(1, 0, 205, STREAM_KIND_YUV, 720, 288, 25, true, CONNECTION_COMPOSITE),
        Input(1, 1, 206, STREAM_KIND_YUV, 1280, 720, 60, false, CONNECTION_SDI),
        Input(2, 0, 317, STREAM_KIND_IP, 1920, 1080, 30, false, 0),
        Input(2, 1, 318, STREAM_KIND_IP, 1280, 720, 25, false, 0),
    };
    // The second video input has no signal.
    wall.inputs[3].status = STATUS_ACTIVE;

    // These two records form the list that GetInputModeList returns until SetInputModeList
    // replaces it.
    wall.modes = {{1024, 768, 60, 65000000, 48000, 24, 136, 160, 3, 6, 29},
                  {1280, 1024, 60, 108000000, 64000, 48, 112, 248, 1, 3, 38}};
    return wall;
}
