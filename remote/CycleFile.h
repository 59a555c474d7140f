#pragma once
// The cycle file "Cycling/Tests.ini" beside the executable: its entries, its
// numbers and the order its test sections run in. Pure rules, no wall.
#include <cstdint>
#include <string>

// One entry of a test section: "Input|IP|Port|CameraType|Protocol|Decoder|Channel".
struct CycleEntry {
    std::int32_t input = 0;
    std::uint32_t ip = 0;  // network byte order; 0: no camera
    std::int32_t port = 0;
    std::int32_t cameraType = 0;
    std::uint32_t protocol = 0;  // CameraProtocol flags
    std::int32_t decoder = 0;    // CameraFormat
    std::int32_t channel = 0;
};

// The protocol field: split at '/', each piece trimmed and compared without
// regard to case with RTP, UDP, MULTICAST, UNICAST, RTSP, TCP, HTTP, HTTPS; the
// flags of the words found OR-ed, other pieces adding nothing.
std::uint32_t CameraProtocolFlags(const std::string& text);

// False when the value has not exactly seven fields or one of its numbers
// does not parse (the entry is skipped). An empty or unparsable address gives
// 0, so it attaches no camera; "255.255.255.255" is an address like any other.
bool ParseCycleEntry(const std::string& value, CycleEntry& entry);

// The IPv4 address field: trimmed, in any form inet_aton reads; 0 when it
// does not parse.
std::uint32_t ParseCycleAddress(const std::string& text);

// "CycleTime" seconds as the timer's period: computed in 64 bits and clamped
// to 2147483647 ms; 0 or below means 100 ms.
std::int32_t CyclePeriodMs(std::int32_t cycleTimeSeconds);
// "Delay" seconds as the wait after each entry: negative counts as 0; clamped
// to 2147483647 ms.
std::int32_t CycleDelayMs(std::int32_t delaySeconds);

// The number of the section after the one run last: 1 once last reaches
// sectionCount (and always when sectionCount is 0 or below), else last + 1.
std::int32_t NextCycleSection(std::int32_t last, std::int32_t sectionCount);
// "Test" followed by the number.
std::string CycleSectionName(std::int32_t number);

// The cycle file beside the executable whose full path is given.
std::string CycleFileBeside(const std::string& executable);
// The text of the file-missing question, at most 511 bytes, never cutting a
// UTF-8 character.
std::string CycleFileMissingText(const std::string& path);
