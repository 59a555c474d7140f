#pragma once
// The two settings the program keeps between runs: "EasyMode" under the
// program's key, and a board's "IPMode" in the subkey named after the board
// number. Where and how they are kept: SettingsFiles.h.
#include <cstdint>
#include <optional>

class SettingsStore {
public:
    // The stored easy-mode value; nothing when neither file holds it.
    std::optional<std::uint32_t> ReadEasyMode() const;
    // Stores 1 or 0 for the current user; false when it could not.
    bool WriteEasyMode(bool easyMode) const;
    // The IP-decoder mode stored for the board; nothing when none is.
    std::optional<std::uint32_t> ReadBoardIpMode(std::int32_t board) const;
    // Removes what a run killed while it wrote the current user's file left
    // beside it; returns how many files went.
    int RemoveLeftTemporaries() const;
};
