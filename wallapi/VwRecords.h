#pragma once
// Records that pass between the program and the video-wall library, and the
// codes and bit sets inside them. A binary interface: little-endian, every
// field at a fixed offset, no padding beyond what is listed.
#include <cstddef>
#include <cstdint>
#include "platform/Rect.h"

#pragma pack(push, 1)

struct DesktopRecord {
    std::int32_t width;
    std::int32_t height;
    std::int32_t reserved1;
    std::int32_t reserved2;
    std::uint32_t flags;       // DesktopFlags
    std::uint8_t colorKey[3];  // red, green, blue
    std::uint8_t unused;
};

struct EngineRecord {
    std::uint8_t unused1[8];
    RECT bounds;  // the output's area of the wall desktop
    std::uint8_t unused2[8];
};

struct InputBoardRecord {
    std::int32_t board;
    char serial[17];  // NUL-terminated
    std::uint8_t unused[3];
};

struct FpgaRecord {
    std::int32_t board;
    std::uint8_t unused[4];
    std::int32_t versionMajor;
    std::int32_t versionMinor;
    std::int32_t model;  // FpgaModel
};

struct StreamRecord {
    std::int32_t board;
    std::int32_t input;
    std::int32_t id;
    std::uint32_t flags;  // StreamFlags
    std::int32_t width;
    std::int32_t height;  // of one field when interlaced
    std::uint32_t kind;   // StreamKind
    std::int32_t sourceRate;
    // The program's part: offsets 32 to 91 and 96 to 111.
    std::uint32_t settings;  // StreamSettings
    std::int32_t prescaleWidth;
    std::int32_t prescaleHeight;
    std::int32_t decimation;
    std::uint32_t filtering;
    std::uint32_t colorValid;  // ColorValid
    std::int32_t brightness;
    std::int32_t contrast;
    std::int32_t hue;
    std::int32_t saturation;
    std::int32_t reserved3;
    RECT crop;
    std::int32_t reserved4;
    RECT outputBounds;
    std::uint32_t status;  // StreamStatus
};

struct InputModeRecord {
    std::int32_t width;
    std::int32_t height;
    std::int32_t refresh;
    std::int32_t pixelClock;
    std::int32_t hFrequency;
    std::int32_t hFrontPorch;
    std::int32_t hSync;
    std::int32_t hBackPorch;
    std::int32_t vFrontPorch;
    std::int32_t vSync;
    std::int32_t vBackPorch;
};

struct CameraRecord {
    std::uint8_t zero1[4];
    std::uint8_t async;  // non-zero: completion is reported through the camera callback
    char rtsp[255];      // NUL-terminated, with CameraType 36
    std::uint8_t zero2[4];
    std::int32_t type;       // CameraType
    std::uint32_t ip;        // network byte order, first octet in the lowest byte; 0 = none
    std::int32_t port;       // 0 = the camera's default
    std::int32_t format;     // CameraFormat
    std::uint32_t protocol;  // CameraProtocol flags
    std::uint8_t zero3[4];
    std::int32_t width;
    std::int32_t height;
    std::uint8_t zero4[104];
    char user[100];
    char password[100];
    std::int32_t channel;
    std::uint8_t zero5[44];
};

// The decoder information of an IP input. The library's record is larger than
// what the program reads; callers reserve kSmdInfoSize bytes.
constexpr std::size_t kSmdInfoSize = 160;
struct SmdInfoRecord {
    std::uint8_t unused1[5];
    char serial[19];  // NUL-terminated
    std::int32_t versionMajor;
    std::int32_t versionMinor;
    std::int32_t versionBuild;
    std::uint8_t unused2[16];
    std::uint8_t ip[4];  // a, b, c, d
    std::uint8_t rest[kSmdInfoSize - 56];
};

#pragma pack(pop)

static_assert(sizeof(DesktopRecord) == 24, "DesktopRecord size");
static_assert(offsetof(DesktopRecord, width) == 0 && offsetof(DesktopRecord, height) == 4 &&
                  offsetof(DesktopRecord, reserved1) == 8 && offsetof(DesktopRecord, reserved2) == 12 &&
                  offsetof(DesktopRecord, flags) == 16 && offsetof(DesktopRecord, colorKey) == 20,
              "DesktopRecord offsets");

static_assert(sizeof(EngineRecord) == 32, "EngineRecord size");
static_assert(offsetof(EngineRecord, bounds) == 8, "EngineRecord offsets");

static_assert(sizeof(InputBoardRecord) == 24, "InputBoardRecord size");
static_assert(offsetof(InputBoardRecord, board) == 0 && offsetof(InputBoardRecord, serial) == 4,
              "InputBoardRecord offsets");

static_assert(sizeof(FpgaRecord) == 20, "FpgaRecord size");
static_assert(offsetof(FpgaRecord, board) == 0 && offsetof(FpgaRecord, versionMajor) == 8 &&
                  offsetof(FpgaRecord, versionMinor) == 12 && offsetof(FpgaRecord, model) == 16,
              "FpgaRecord offsets");

static_assert(sizeof(StreamRecord) == 116, "StreamRecord size");
static_assert(offsetof(StreamRecord, board) == 0 && offsetof(StreamRecord, input) == 4 &&
                  offsetof(StreamRecord, id) == 8 && offsetof(StreamRecord, flags) == 12 &&
                  offsetof(StreamRecord, width) == 16 && offsetof(StreamRecord, height) == 20 &&
                  offsetof(StreamRecord, kind) == 24 && offsetof(StreamRecord, sourceRate) == 28,
              "StreamRecord library offsets");
static_assert(offsetof(StreamRecord, settings) == 32 && offsetof(StreamRecord, prescaleWidth) == 36 &&
                  offsetof(StreamRecord, prescaleHeight) == 40 && offsetof(StreamRecord, decimation) == 44 &&
                  offsetof(StreamRecord, filtering) == 48 && offsetof(StreamRecord, colorValid) == 52 &&
                  offsetof(StreamRecord, brightness) == 56 && offsetof(StreamRecord, contrast) == 60 &&
                  offsetof(StreamRecord, hue) == 64 && offsetof(StreamRecord, saturation) == 68 &&
                  offsetof(StreamRecord, reserved3) == 72 && offsetof(StreamRecord, crop) == 76 &&
                  offsetof(StreamRecord, reserved4) == 92 && offsetof(StreamRecord, outputBounds) == 96 &&
                  offsetof(StreamRecord, status) == 112,
              "StreamRecord application offsets");

static_assert(sizeof(InputModeRecord) == 44, "InputModeRecord size");
static_assert(offsetof(InputModeRecord, pixelClock) == 12 && offsetof(InputModeRecord, hFrequency) == 16 &&
                  offsetof(InputModeRecord, hFrontPorch) == 20 && offsetof(InputModeRecord, vBackPorch) == 40,
              "InputModeRecord offsets");

static_assert(sizeof(CameraRecord) == 648, "CameraRecord size");
static_assert(offsetof(CameraRecord, async) == 4 && offsetof(CameraRecord, rtsp) == 5 &&
                  offsetof(CameraRecord, type) == 264 && offsetof(CameraRecord, ip) == 268 &&
                  offsetof(CameraRecord, port) == 272 && offsetof(CameraRecord, format) == 276 &&
                  offsetof(CameraRecord, protocol) == 280 && offsetof(CameraRecord, width) == 288 &&
                  offsetof(CameraRecord, height) == 292 && offsetof(CameraRecord, user) == 400 &&
                  offsetof(CameraRecord, password) == 500 && offsetof(CameraRecord, channel) == 600,
              "CameraRecord offsets");

static_assert(sizeof(SmdInfoRecord) == kSmdInfoSize, "SmdInfoRecord size");
static_assert(offsetof(SmdInfoRecord, serial) == 5 && offsetof(SmdInfoRecord, versionMajor) == 24 &&
                  offsetof(SmdInfoRecord, versionMinor) == 28 && offsetof(SmdInfoRecord, versionBuild) == 32 &&
                  offsetof(SmdInfoRecord, ip) == 52,
              "SmdInfoRecord offsets");

// The camera callback: (event type, stream id, context); runs on the library's thread.
extern "C" typedef std::int32_t (*CameraCallbackFn)(std::int32_t type, std::int32_t id, void* context);
