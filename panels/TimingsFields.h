#pragma once
// The entry fields of the custom input-timings panel: their check and their values.
#include <array>
#include <cstdint>
#include <string>

#include "wallapi/VwRecords.h"

// The eleven entry fields in the order they are checked and sent.
extern const std::array<const char*, 11> kTimingFields;

// An entry field's number: an optional "+" or "-", then at least one decimal
// digit and nothing else (no blanks), fitting a signed 32-bit integer.
bool ParseTimingField(const std::string& text, std::int32_t& value);

// The mode the eleven field texts describe, in field order; the index of the
// first field that fails, or -1 when all pass.
int ParseTimingFields(const std::array<std::string, 11>& texts, InputModeRecord& mode);

// A custom mode's list entry: "1280 x 1024 @ 60Hz".
std::string TimingEntry(const InputModeRecord& mode);
