/*
 * Numeric codes and bit sets that fill the fields of the library's records. The bit-set enums are
 * OR-ed into words and tested with &, while the plain enums are single values. The VwCodeTables
 * functions index their tables by StreamFiltering, DesktopMode and OverlayMode, so those values
 * must stay contiguous.
 */
#pragma once
// Codes and bit sets of the video-wall library's records.
#include <cstdint>

// Values for StreamRecord::kind, compared whole; Shutdown treats a stream as IP only when kind
// equals STREAM_KIND_IP.
enum StreamKind : std::uint32_t {
    STREAM_KIND_YUV = 0x30,
    STREAM_KIND_RGB = 0xC0,
    STREAM_KIND_IP = 0x300,
};

// Stream attribute numbers read with GetStreamAttribute.
constexpr std::int32_t STREAM_ATTRIBUTE_CONNECTION = 23;
constexpr std::int32_t STREAM_ATTRIBUTE_24 = 24;

enum ConnectionType : std::int32_t {
    CONNECTION_COMPOSITE = 1,
    CONNECTION_SVIDEO = 2,
    CONNECTION_COMPONENT = 3,
    CONNECTION_VGA = 4,
    CONNECTION_DVI_HDMI = 5,
    CONNECTION_SDI = 6,
};

// Bits of StreamRecord::flags.
enum StreamFlags : std::uint32_t {
    STREAM_INTERLACED = 0x1,
    STREAM_PREVIEW = 0x40,
};

// Bits of StreamRecord::settings; each turns on the use of the matching record fields, such as
// crop with SETTING_CROP.
enum StreamSettings : std::uint32_t {
    SETTING_PRESCALE_X = 0x100,
    SETTING_PRESCALE_Y = 0x200,
    SETTING_COLOR_DECIMATION = 0x400,
    SETTING_DECIMATION = 0x800,
    SETTING_CROP = 0x2000,
    SETTING_HIDDEN = 0x4000,
    SETTING_OUTPUT_BOUNDS = 0x10000,
    SETTING_ROTATE_90 = 0x200000,
    SETTING_ROTATE_180 = 0x400000,
    SETTING_ROTATE_270 = 0x800000,
};
// Clearing these three bits leaves the stream unrotated.
constexpr std::uint32_t SETTING_ROTATE_MASK = SETTING_ROTATE_90 | SETTING_ROTATE_180 | SETTING_ROTATE_270;
constexpr std::uint32_t SETTING_PRESCALE_MASK = SETTING_PRESCALE_X | SETTING_PRESCALE_Y;

enum ColorValid : std::uint32_t {
    COLOR_VALID_BRIGHTNESS = 0x10000,
    COLOR_VALID_CONTRAST = 0x20000,
    COLOR_VALID_HUE = 0x40000,
    COLOR_VALID_SATURATION = 0x80000,
};
// 0xF0000, marking brightness, contrast, hue and saturation all as set.
constexpr std::uint32_t COLOR_VALID_ALL =
    COLOR_VALID_BRIGHTNESS | COLOR_VALID_CONTRAST | COLOR_VALID_HUE | COLOR_VALID_SATURATION;

// Bits of StreamRecord::status.
enum StreamStatus : std::uint32_t {
    STATUS_PRESENT = 0x1,
    STATUS_AUTO_DETECT = 0x10,
    STATUS_CAMERA_CONNECTED = 0x400,
    STATUS_ACTIVE = 0x80000000u,
};
// An input is ready when its signal is present and the library has it active.
constexpr bool IsReadyStatus(std::uint32_t status) { return (status & STATUS_PRESENT) && (status & STATUS_ACTIVE); }

// Indexes of the filtering words in FilteringWord, 0 to 4 with no gaps.
enum StreamFiltering : std::int32_t {
    FILTERING_BOB = 0,
    FILTERING_WEAVE = 1,
    FILTERING_TOP_FIELD = 2,
    FILTERING_ADAPTIVE = 3,
    FILTERING_BOTTOM_FIELD = 4,
};

enum StreamRotation : std::int32_t {
    ROTATION_NONE = 0,
    ROTATION_90 = 1,
    ROTATION_180 = 2,
    ROTATION_270 = 3,
};

enum DesktopFlags : std::uint32_t {
    DESKFLAG_PRIMARY = 0x1,
    DESKFLAG_OVERLAY = 0x4,
    DESKFLAG_16BIT = 0x10,
    DESKFLAG_32BIT = 0x20,
    DESKFLAG_DOUBLE = 0x40,
    DESKFLAG_TRIPLE = 0x80,
    DESKFLAG_STATIC_XY = 0x400,
    DESKFLAG_DYNAMIC_XY = 0x800,
    DESKFLAG_16MB = 0x1000000,
    DESKFLAG_32MB = 0x2000000,
    DESKFLAG_48MB = 0x4000000,
    DESKFLAG_DYNAMIC = 0x80000000u,
};

// Modes 0 to 5 index EncodeDesktopMode's bit table. DESKTOP_UNKNOWN is only a decoding result and
// is refused when encoding.
enum DesktopMode : std::int32_t {
    DESKTOP_STATIC = 0,
    DESKTOP_DYNAMIC_16MB = 1,
    DESKTOP_DYNAMIC_32MB = 2,
    DESKTOP_DYNAMIC_48MB = 3,
    DESKTOP_STATIC_XY = 4,
    DESKTOP_DYNAMIC_XY = 5,
    DESKTOP_UNKNOWN = 6,
};

// Numbered from 6, after the desktop modes, and offset by OVERLAY_PRIMARY in ApplyOverlayMode.
enum OverlayMode : std::int32_t {
    OVERLAY_PRIMARY = 6,
    OVERLAY_DOUBLE_16 = 7,
    OVERLAY_DOUBLE_32 = 8,
    OVERLAY_TRIPLE_16 = 9,
    OVERLAY_TRIPLE_32 = 10,
};

enum IpInputMode : std::int32_t {
    IP_MODE_CIF = 0,
    IP_MODE_D1 = 1,
    IP_MODE_MEGAPIXEL = 2,
    IP_MODE_DYNAMIC = 3,
};

enum CameraFormat : std::int32_t {
    FORMAT_DEFAULT = 0,
    FORMAT_MPEG4 = 3,
    FORMAT_MJPEG = 5,
    FORMAT_H264 = 8,
};

// Bits of CameraRecord::protocol; several may be OR-ed together.
enum CameraProtocol : std::uint32_t {
    PROTOCOL_RTP = 0x1,
    PROTOCOL_UDP = 0x2,
    PROTOCOL_MULTICAST = 0x4,
    PROTOCOL_UNICAST = 0x10,
    PROTOCOL_RTSP = 0x20,
    PROTOCOL_TCP = 0x40,
    PROTOCOL_HTTP = 0x100,
    PROTOCOL_HTTPS = 0x200,
};

// The CameraRecord type whose rtsp field carries the address.
constexpr std::int32_t CAMERA_TYPE_RTSP = 36;

// Types passed to the camera callback. OnCameraEvent lowers the pending attach count for 1 and 4
// and the pending detach count for 2 and 5, and refreshes the stored camera only for 1.
enum CameraEventType : std::int32_t {
    CAMERA_EVENT_ATTACHED = 1,
    CAMERA_EVENT_DETACHED = 2,
    CAMERA_EVENT_ATTACH_ENDED = 4,
    CAMERA_EVENT_DETACH_ENDED = 5,
};
