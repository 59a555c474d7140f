#pragma once
// Parsers for the values of the wall config file and of control commands.
// Each returns false, leaving its output unchanged, for text it does not accept.
#include <cstdint>
#include <string>
#include <vector>

// Decimal with an optional sign, or 0x hex of at most 32 bits (bits taken as they stand).
bool ParseInt32(const std::string& text, std::int32_t& value);
// Decimal or 0x hex, 0 to 0xFFFFFFFF.
bool ParseUInt32(const std::string& text, std::uint32_t& value);
// Decimal or 0x hex within the int64 range (a leading '-' allowed).
bool ParseInt64(const std::string& text, std::int64_t& value);
// Exactly count int32 values separated by sep.
bool ParseInt32List(const std::string& text, char sep, std::size_t count, std::vector<std::int32_t>& values);
// "1920x1080".
bool ParseSize(const std::string& text, std::int32_t& width, std::int32_t& height);
// 1, yes, true, on / 0, no, false, off (any case).
bool ParseBool(const std::string& text, bool& value);
// "a.b.c.d", each 0 to 255.
bool ParseDottedIp(const std::string& text, std::uint8_t bytes[4]);
// StreamStatus: a number, or names joined by '|': present, active, autodetect,
// camera, ready (present|active), none.
bool ParseStatus(const std::string& text, std::uint32_t& status);
// StreamKind: rgb, yuv or ip.
bool ParseKind(const std::string& text, std::uint32_t& kind);
// ConnectionType: composite, svideo, component, vga, dvi, sdi, or a number.
bool ParseConnection(const std::string& text, std::int32_t& connection);

// Splits at runs of blanks.
std::vector<std::string> SplitWords(const std::string& text);
