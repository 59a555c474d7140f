#pragma once
// Conversions between the library's codes and the program's values.
#include <cstdint>
#include "VwCodes.h"

// Decodes the mode bits of a desktop flags word.
DesktopMode DecodeDesktopMode(std::uint32_t flags);
// Rewrites the mode bits of flags for a mode 0 to 5; false, flags unchanged, otherwise.
bool EncodeDesktopMode(std::uint32_t& flags, std::int32_t mode);
// Clears and sets the overlay bits of an overlay choice; false, flags unchanged,
// for a value that is no OverlayMode.
bool ApplyOverlayMode(std::uint32_t& flags, std::int32_t overlay);

// The filtering word of a StreamFiltering; false for any other value.
bool FilteringWord(std::int32_t filtering, std::uint32_t& word);
// The StreamFiltering that a filtering word stands for.
StreamFiltering FilteringFromWord(std::uint32_t word);

// The library's code of an IP input mode (an unknown mode gives 0x884), and back
// (an unknown code gives IP_MODE_D1).
std::int32_t IpInputModeCode(std::int32_t mode);
IpInputMode IpInputModeFromCode(std::int32_t code);

// The board model shown for an FPGA model code; null for a code without a name
// (shown as "None").
const char* FpgaModelName(std::int32_t model);
