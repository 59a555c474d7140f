/*
 * Translates between the program's enum values and the library's bit words and codes. Desktop-mode
 * and overlay functions edit only their own bits of a DesktopRecord flags word and leave the rest
 * as they were. The filtering and IP-mode pairs map each value to a word or code and back.
 * Encoders refuse out-of-range values; decoders fall back to a default.
 */
#include "VwCodeTables.h"

// The order of checks decides between bits that are set together: a static XY bit wins over
// dynamic XY, and either wins over the dynamic and size bits. The dynamic bit with no size bit
// gives DESKTOP_UNKNOWN.
DesktopMode DecodeDesktopMode(std::uint32_t flags)
{
    if (flags & DESKFLAG_STATIC_XY)
        return DESKTOP_STATIC_XY;
    if (flags & DESKFLAG_DYNAMIC_XY)
        return DESKTOP_DYNAMIC_XY;
    if (!(flags & DESKFLAG_DYNAMIC))
        return DESKTOP_STATIC;
    if (flags & DESKFLAG_16MB)
        return DESKTOP_DYNAMIC_16MB;
    if (flags & DESKFLAG_32MB)
        return DESKTOP_DYNAMIC_32MB;
    if (flags & DESKFLAG_48MB)
        return DESKTOP_DYNAMIC_48MB;
    return DESKTOP_UNKNOWN;
}

bool EncodeDesktopMode(std::uint32_t& flags, std::int32_t mode)
{
    // Indexed by DesktopMode 0 to 5; each dynamic entry is DESKFLAG_DYNAMIC plus one size bit,
    // e.g. 0x82000000 is dynamic with 32MB.
    static const std::uint32_t kModeBits[] = {
        0,           // DESKTOP_STATIC
        0x81000000,  // DESKTOP_DYNAMIC_16MB
        0x82000000,  // DESKTOP_DYNAMIC_32MB
        0x84000000,  // DESKTOP_DYNAMIC_48MB
        0x400,       // DESKTOP_STATIC_XY
        0x800,       // DESKTOP_DYNAMIC_XY
    };
    if (mode < DESKTOP_STATIC || mode > DESKTOP_DYNAMIC_XY)
        return false;
    // The mask clears exactly the dynamic, 16/32/48MB and both XY bits (its complement is
    // 0x87000c00), so every other flag survives and DecodeDesktopMode reads back the mode written.
    flags = (flags & 0x78fff3ffu) | kModeBits[mode];
    return true;
}

bool ApplyOverlayMode(std::uint32_t& flags, std::int32_t overlay)
{
    struct Change {
        std::uint32_t clear;
        std::uint32_t set;
    };
    static const Change kChanges[] = {
        {DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_32BIT, DESKFLAG_PRIMARY},  // primary
        {DESKFLAG_PRIMARY | DESKFLAG_32BIT | DESKFLAG_TRIPLE,
         DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_DOUBLE},  // double 16
        {DESKFLAG_PRIMARY | DESKFLAG_16BIT | DESKFLAG_TRIPLE,
         DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_DOUBLE},  // double 32
        {DESKFLAG_PRIMARY | DESKFLAG_32BIT | DESKFLAG_DOUBLE,
         DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_TRIPLE},  // triple 16
        {DESKFLAG_PRIMARY | DESKFLAG_16BIT | DESKFLAG_DOUBLE,
         DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},  // triple 32
    };
    if (overlay < OVERLAY_PRIMARY || overlay > OVERLAY_TRIPLE_32)
        return false;
    // OverlayMode starts at 6, so OVERLAY_DOUBLE_32 (8) picks kChanges[2].
    const Change& change = kChanges[overlay - OVERLAY_PRIMARY];
    flags = (flags & ~change.clear) | change.set;
    return true;
}

bool FilteringWord(std::int32_t filtering, std::uint32_t& word)
{
    // Indexed by StreamFiltering; top and bottom field share 0x4000000 and differ in the low bits
    // 1 and 2.
    static const std::uint32_t kWords[] = {0x1000000, 0x2000000, 0x4000001, 0x8000000, 0x4000002};
    if (filtering < FILTERING_BOB || filtering > FILTERING_BOTTOM_FIELD)
        return false;
    word = kWords[filtering];
    return true;
}

// A word with none of the four known bits decodes as FILTERING_BOB.
StreamFiltering FilteringFromWord(std::uint32_t word)
{
    if (word & 0x1000000)
        return FILTERING_BOB;
    if (word & 0x2000000)
        return FILTERING_WEAVE;
    // Top and bottom field share one bit and differ in the low bits.
    if (word & 0x4000000)
        return (word & 0x2) ? FILTERING_BOTTOM_FIELD : FILTERING_TOP_FIELD;
    if (word & 0x8000000)
        return FILTERING_ADAPTIVE;
    return FILTERING_BOB;
}

// An unknown mode gets D1's code, which IpInputModeFromCode maps back to IP_MODE_D1.
std::int32_t IpInputModeCode(std::int32_t mode)
{
    switch (mode) {
    case IP_MODE_CIF: return 0x882;
    case IP_MODE_D1: return 0x884;
    case IP_MODE_MEGAPIXEL: return 0x888;
    case IP_MODE_DYNAMIC: return 0x88A;
    default: return 0x884;
    }
}

IpInputMode IpInputModeFromCode(std::int32_t code)
{
    switch (code) {
    case 0x882: return IP_MODE_CIF;
    case 0x888: return IP_MODE_MEGAPIXEL;
    case 0x88A: return IP_MODE_DYNAMIC;
    default: return IP_MODE_D1;
    }
}

// Codes 5, 6 and 7 share one name; 0 and anything above 11 give null.
const char* FpgaModelName(std::int32_t model)
{
    switch (model) {
    case 1: return "TQA-RGB4";
    case 2: return "TQA-VID8";
    case 3: return "TQB-RGB4";
    case 4: return "TQB-VID8";
    case 5:
    case 6:
    case 7: return "TQA-DVI4";
    case 8: return "IP-TQN";
    case 9: return "Vantor-TQC";
    case 10: return "TQC-VID8";
    case 11: return "TQC-SDI";
    default: return nullptr;
    }
}
