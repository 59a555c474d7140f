#pragma once
// The remote-control protocol's records and their bytes on the wire: every
// integer a 32-bit little-endian value, every name a 100-byte field. Records
// are encoded field by field, never copied as structs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum RemoteOpcode : std::int32_t {
    OP_LIST_LAYOUTS = 1,
    OP_LOAD_LAYOUTS = 2,
    OP_DELETE_LAYOUTS = 3,
    OP_SYSTEM_INFO = 4,
    OP_UPLOAD_LAYOUT = 5,
    OP_CLOSE_ALL_WINDOWS = 6,
    OP_LIST_WINDOWS = 8,
    OP_OPEN_WINDOWS = 9,
    OP_CLOSE_WINDOW = 10,
    OP_MOVE_WINDOWS = 11,
    OP_CAPTURE = 12,
};

constexpr int SERVER_PORT = 811;
constexpr int PREVIEW_PORT = 809;

constexpr std::size_t kNameFieldSize = 100;
constexpr std::size_t kLayoutEntrySize = 104;
constexpr std::size_t kWindowRecordSize = 40;
constexpr std::size_t kMoveRecordSize = 20;
constexpr std::size_t kCaptureInfoSize = 28;
constexpr std::size_t kSnapshotBlockSize = 4096;

struct RemoteWindowRecord {
    std::int32_t input = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameRate = 0;
    std::int32_t prescaleWidth = 0;
    std::int32_t prescaleHeight = 0;
    std::int32_t windowId = 0;
};

struct RemoteMoveRecord {
    std::int32_t windowId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct RemoteCaptureInfo {
    std::int32_t renderedRate = 0;
    std::int32_t capturedRate = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t decimation = 0;
    std::int32_t prescaleWidth = 0;
    std::int32_t prescaleHeight = 0;
};

// RemoteInputState values.
enum RemoteInputState : std::int32_t { INPUT_RGB_READY = 0, INPUT_RGB = 1, INPUT_OTHER_READY = 2, INPUT_OTHER = 3 };

struct RemoteOutputRect {
    std::int32_t left, top, right, bottom;
};

struct RemoteSystemInfo {
    std::vector<std::int32_t> inputStates;
    std::int32_t desktopWidth = 0;
    std::int32_t desktopHeight = 0;
    std::vector<RemoteOutputRect> outputs;
};

using Bytes = std::vector<unsigned char>;

void PutInt32(Bytes& out, std::int32_t value);
std::int32_t GetInt32(const unsigned char* bytes);

// At most 99 bytes of the name (never cutting a UTF-8 character), then zeros.
void PutName(Bytes& out, const std::string& name);
// The text of a received field, up to its first NUL; the 100th byte always
// ends it.
std::string NameFromField(const unsigned char* field);
// The file-name part of a received name: everything up to the last '\', '/'
// or ':' (a drive) dropped. "" when that leaves nothing, "." or "..", which
// name no file.
std::string ReceivedFileName(const std::string& name);

void PutLayoutEntry(Bytes& out, const std::string& name);
void PutWindowRecord(Bytes& out, const RemoteWindowRecord& record);
RemoteWindowRecord GetWindowRecord(const unsigned char* bytes);
RemoteMoveRecord GetMoveRecord(const unsigned char* bytes);
void PutCaptureInfo(Bytes& out, const RemoteCaptureInfo& info);
Bytes EncodeSystemInfo(const RemoteSystemInfo& info);

// The text an uploaded value adds to the file: "%8d", with a line end after
// every ninth value (position counts from 0 within the upload).
std::string UploadValueText(std::int32_t value, std::uint64_t position);
