#pragma once
// The description of a simulated wall, read from the INI file named by
// WALLSIM_CONFIG, or the built-in default wall when it is not set.
//
// File format (INI: "; " starts a comment, names are case-sensitive). Objects
// are numbered sections counted from 0; counting stops at the first missing
// number. A key that is missing takes the default in brackets; a bad value is
// reported on stderr and the default is used. Numbers are decimal or 0x hex.
//
//   [Desktop]
//   Width = 3840                ; [0] wall desktop size
//   Height = 2160               ; [0]
//   Flags = 0x8a4               ; [0] DesktopFlags as the wall reports them
//   ColorKey = 255,0,255        ; [0,0,0] overlay key colour: red,green,blue
//
//   [Engine0] ...               ; one per GPU output
//   Bounds = 0,0,1920,1080      ; left,top,right,bottom in desktop pixels
//
//   [Board0] ...                ; one per input board
//   Board = 0                   ; [the section's number] board number
//   Serial = KSV-0001           ; [""] at most 16 bytes
//   IpMode = 0x884              ; [0x884] IP decoder mode code of the board
//
//   [Fpga0] ...                 ; one per input FPGA
//   Board = 0                   ; [0]
//   Version = 3.2               ; [0.0] major.minor
//   Model = 1                   ; [0] FpgaModel
//
//   [Input0] ...                ; one per input, in the order the wall lists them
//   Board = 0                   ; [0]
//   Input = 0                   ; [0] input number on the board
//   Id = 101                    ; [the section's number] stream id of the calls
//   Kind = rgb                  ; [rgb] rgb, yuv or ip
//   Size = 1920x1080            ; [640x480] height of one field when interlaced
//   Rate = 60                   ; [60] source frames per second (0 to 1000)
//   Interlaced = no             ; [no]
//   Status = present|active     ; [present|active] names joined by '|' (present,
//                               ; active, autodetect, camera, ready = present|active,
//                               ; none) or a number
//   Connection = dvi            ; [dvi for rgb, composite for yuv, 0 for ip]
//                               ; composite, svideo, component, vga, dvi, sdi or a number
//   Attribute24 = 0             ; [0] stream attribute 24
//   PllRate = 2200              ; [width + width / 4, at most 2147483647] graphics calibration
//   PhaseAdjust = 0             ; [0]
//   CaptureOffsets = 0,0        ; [0,0] x,y
//   ; IP inputs: the decoder, and a camera connected from the start.
//   DecoderSerial = SMD-317     ; ["SMD-<id>"] at most 18 bytes
//   DecoderVersion = 2.4.118    ; [1.0.0] major.minor.build
//   DecoderIp = 10.0.2.31       ; [10.0.<board>.<input + 10>] a.b.c.d
//   CameraType = 2              ; no key = no camera; CameraType 36 uses CameraRtsp
//   CameraAddress = 192.168.1.20 ; [0.0.0.0]
//   CameraPort = 0              ; [0]
//   CameraFormat = 8            ; [0] CameraFormat
//   CameraProtocol = 0x21       ; [0] CameraProtocol flags
//   CameraUser = viewer         ; [""]
//   CameraPassword = secret     ; [""] never logged
//   CameraChannel = 1           ; [0]
//   CameraRtsp = rtsp://...     ; [""]
//
//   [InputModes]                ; the custom input-mode list
//   Mode0 = 1024,768,60,65000000,48000,24,136,160,3,6,29
//                               ; width,height,refresh,pixelClock,hFrequency,
//                               ; hFrontPorch,hSync,hBackPorch,vFrontPorch,vSync,vBackPorch
//                               ; Mode0, Mode1, ... counted like the sections
#include <cstdint>
#include <string>
#include <vector>

#include "wallapi/VwRecords.h"

struct InputConfig {
    std::int32_t board = 0;
    std::int32_t input = 0;
    std::int32_t id = 0;
    std::uint32_t kind = 0xC0;  // StreamKind
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t rate = 60;
    bool interlaced = false;
    std::uint32_t status = 0x80000001u;
    std::int32_t connection = 0;
    std::int32_t attribute24 = 0;
    std::int32_t pllRate = 0;
    std::int32_t phaseAdjust = 0;
    std::int32_t captureOffsetX = 0;
    std::int32_t captureOffsetY = 0;
    // IP inputs
    std::string decoderSerial;
    std::int32_t decoderVersion[3] = {1, 0, 0};
    std::uint8_t decoderIp[4] = {0, 0, 0, 0};
    bool hasCamera = false;
    CameraRecord camera = {};
};

struct WallConfig {
    DesktopRecord desktop = {};
    std::vector<RECT> engines;
    struct Board {
        std::int32_t board = 0;
        std::string serial;
        std::int32_t ipMode = 0x884;
    };
    std::vector<Board> boards;
    std::vector<FpgaRecord> fpgas;
    std::vector<InputConfig> inputs;
    std::vector<InputModeRecord> modes;
};

// The default PLL rate of a graphics input of that width: width + width / 4,
// held within the int32 range.
std::int32_t DefaultPllRate(std::int32_t width);

// The wall of the file at path. A file that cannot be read is reported on
// stderr and gives a wall with nothing in it.
WallConfig ReadWallConfig(const std::string& path);

// The wall used when WALLSIM_CONFIG is not set (tests/walls/default-like.ini
// describes the same wall).
WallConfig DefaultWallConfig();

// The wall the environment asks for.
WallConfig WallConfigFromEnvironment();
