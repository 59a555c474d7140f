/*
 * Turns protocol records into little-endian bytes and back. The Put functions and EncodeSystemInfo
 * append to a Bytes buffer the caller keeps adding to. The Get functions read from memory that
 * must already hold the record's full fixed size. Names travel in fixed 100-byte fields, and
 * uploaded values are turned into the text written to the layout file.
 */
#include "RemoteWire.h"

#include <cstdio>

#include "wallapi/FixedText.h"

void PutInt32(Bytes& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first: -2 is 0xFFFFFFFE and goes out as FE FF FF FF.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(bits >> shift));
}

std::int32_t GetInt32(const unsigned char* bytes)
{
    const std::uint32_t bits = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                               std::uint32_t(bytes[3]) << 24;
    // Casting the unsigned bits back restores negative values, so FE FF FF FF reads as -2.
    return static_cast<std::int32_t>(bits);
}

void PutName(Bytes& out, const std::string& name)
{
    char field[kNameFieldSize];
    CopyFixedText(field, sizeof field, name);
    out.insert(out.end(), field, field + sizeof field);
}

std::string NameFromField(const unsigned char* field)
{
    // Passing one less than the field size means the 100th byte is never part of the text, even
    // when no NUL comes earlier.
    return FixedFieldText(reinterpret_cast<const char*>(field), kNameFieldSize - 1);
}

std::string ReceivedFileName(const std::string& name)
{
    const std::string::size_type separator = name.find_last_of("/\\:");
    // "C:\Layouts\a.sav" gives "a.sav"; "dir/" gives "".
    std::string part = separator == std::string::npos ? name : name.substr(separator + 1);
    if (part == "." || part == "..")
        part.clear();
    return part;
}

void PutLayoutEntry(Bytes& out, const std::string& name)
{
    // A 4-byte value of 3, then the 100-byte name: kLayoutEntrySize, 104 bytes.
    PutInt32(out, 3);
    PutName(out, name);
}

void PutWindowRecord(Bytes& out, const RemoteWindowRecord& record)
{
    // Ten values, 40 bytes; the sixth slot is written as 0 and GetWindowRecord skips it.
    for (std::int32_t value : {record.input, record.x, record.y, record.width, record.height, 0, record.frameRate,
                               record.prescaleWidth, record.prescaleHeight, record.windowId})
        PutInt32(out, value);
}

RemoteWindowRecord GetWindowRecord(const unsigned char* bytes)
{
    RemoteWindowRecord record;
    record.input = GetInt32(bytes);
    record.x = GetInt32(bytes + 4);
    record.y = GetInt32(bytes + 8);
    record.width = GetInt32(bytes + 12);
    record.height = GetInt32(bytes + 16);
    // Offset 20, the zero slot, is not read.
    record.frameRate = GetInt32(bytes + 24);
    record.prescaleWidth = GetInt32(bytes + 28);
    record.prescaleHeight = GetInt32(bytes + 32);
    record.windowId = GetInt32(bytes + 36);
    return record;
}

RemoteMoveRecord GetMoveRecord(const unsigned char* bytes)
{
    // Five values in struct order (windowId, x, y, width, height), 20 bytes.
    return RemoteMoveRecord{GetInt32(bytes), GetInt32(bytes + 4), GetInt32(bytes + 8), GetInt32(bytes + 12),
                            GetInt32(bytes + 16)};
}

void PutCaptureInfo(Bytes& out, const RemoteCaptureInfo& info)
{
    // Seven values, kCaptureInfoSize, 28 bytes.
    for (std::int32_t value : {info.renderedRate, info.capturedRate, info.width, info.height, info.decimation,
                               info.prescaleWidth, info.prescaleHeight})
        PutInt32(out, value);
}

Bytes EncodeSystemInfo(const RemoteSystemInfo& info)
{
    Bytes out;
    // Only the inputs are counted; outputs follow as four values each, with no count of their own.
    PutInt32(out, static_cast<std::int32_t>(info.inputStates.size()));
    for (std::int32_t state : info.inputStates)
        PutInt32(out, state);
    PutInt32(out, info.desktopWidth);
    PutInt32(out, info.desktopHeight);
    for (const RemoteOutputRect& rect : info.outputs)
        for (std::int32_t value : {rect.left, rect.top, rect.right, rect.bottom})
            PutInt32(out, value);
    return out;
}

std::string UploadValueText(std::int32_t value, std::uint64_t position)
{
    char text[16];
    // Positions 8, 17, 26 and so on end a line: 42 at position 8 gives "      42\n". Sixteen bytes
    // hold the widest int, a newline and the NUL.
    std::snprintf(text, sizeof text, position % 9 == 8 ? "%8d\n" : "%8d", static_cast<int>(value));
    return text;
}
