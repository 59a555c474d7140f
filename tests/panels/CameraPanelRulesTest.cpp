// The IP-camera panel's rules without windows: the manufacturers, the
// protocol and format lists of every type with their codes, the record shown
// and the record built.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "panels/CameraPanelRules.h"
#include "wallapi/VwCodes.h"

namespace {

// Collects the names of a type's protocol entries in list order, so that a whole list can be
// compared with the expected names in one check.
std::vector<std::string> ProtocolNames(const CameraChoices& c)
{
    std::vector<std::string> names;
    for (const CameraProtocolEntry& e : c.protocols)
        names.push_back(e.name);
    return names;
}

// Collects the names of the format entries in the same way.
std::vector<std::string> FormatNames(const CameraChoices& c)
{
    std::vector<std::string> names;
    for (const CameraFormatEntry& e : c.formats)
        names.push_back(e.name);
    return names;
}

std::array<unsigned, 4> Bytes(std::uint32_t ip)
{
    unsigned char b[4];
    std::memcpy(b, &ip, 4);
    return {b[0], b[1], b[2], b[3]};
}

// The record starts filled with 0xA5 bytes, so any field that BuildCameraRecord leaves unwritten
// shows as 0xA5 instead of a zero that passes by chance. The checks of async, rtsp[0], width and
// height depend on this.
CameraRecord Built(const CameraPanelValues& values)
{
    CameraRecord record;
    std::memset(&record, 0xA5, sizeof record);  // nothing of what was there stays
    BuildCameraRecord(values, record);
    return record;
}

}  // namespace

// The table holds 27 entries sorted by name in byte order, which is the order a std::map of
// std::string keeps. The checks pin the first entry, the RTSP entry at index 17 and the last
// entry, each with its type code.
TEST(CameraPanelRules, ManufacturersInByteOrderWithTheirTypes)
{
    const std::vector<CameraManufacturer>& table = CameraManufacturers();
    ASSERT_EQ(table.size(), 27u);
    EXPECT_STREQ(table[0].name, "ACTi ACM-3311N");
    EXPECT_EQ(table[0].type, 22);
    EXPECT_STREQ(table[17].name, "RTSP");
    EXPECT_EQ(table[17].type, 36);
    EXPECT_STREQ(table[26].name, "Vivotek 3000 series");
    EXPECT_EQ(table[26].type, 7);
    // The choice lists them as an ordered map of the names would.
    std::map<std::string, std::int32_t> byName;
    for (const CameraManufacturer& m : table)
        byName[m.name] = m.type;
    // A smaller map would mean that two entries share a name, and the walk below would then
    // compare against shifted entries.
    ASSERT_EQ(byName.size(), table.size());
    std::size_t i = 0;
    for (const auto& entry : byName)
        EXPECT_EQ(entry.first, table[i++].name);
    // Codes without a name.
    for (std::int32_t type : {4, 5, 6, 8, 9, 11, 25, 27})
        for (const CameraManufacturer& m : table)
            EXPECT_NE(m.type, type) << m.name;
}

// Each case gives a type's protocol names, the position preselected among them, and its format
// names. Types 15 and 12 get empty lists, so the panel offers them nothing to choose.
TEST(CameraPanelRules, ProtocolAndFormatListsOfEveryType)
{
    using Names = std::vector<std::string>;
    struct Case {
        std::int32_t type;
        Names protocols;
        int preselected;
        Names formats;
    };
    // Types 29 and 30 share these two protocol names, but only type 29 preselects the second one.
    const Names sonyProtocols = {"Multicast/RTP/UDP", "Unicast/RTP/UDP"};
    const Case cases[] = {
        {2,
         {"Multicast/RTP/UDP", "Unicast/RTP/UDP", "Unicast/RTP/RTSP/TCP", "Unicast/RTP/RTSP/HTTP/TCP",
          "Unicast/RTP/RTSP/HTTPS/TCP"},
         0,
         {"MPEG4", "MJPEG", "H.264"}},
        {18, {}, 0, {"MPEG4", "H.264"}},
        {19, {}, 0, {"MPEG4", "H.264"}},
        {34, {}, 0, {"MPEG4", "H.264"}},
        {20, {}, 0, {"MPEG4", "H.264", "MJPEG"}},
        {36, {}, 0, {"MPEG4", "H.264", "MJPEG"}},
        {24, {}, 0, {"MPEG2", "MPEG4"}},
        {29, sonyProtocols, 1, {"MPEG4", "H264"}},
        {30, sonyProtocols, 0, {"MPEG4", "MJPEG"}},
        {15, {}, 0, {}},
        {12, {}, 0, {}},
    };
    for (const Case& c : cases) {
        const CameraChoices choices = CameraChoicesFor(c.type);
        EXPECT_EQ(ProtocolNames(choices), c.protocols) << c.type;
        EXPECT_EQ(choices.preselected, c.preselected) << c.type;
        EXPECT_EQ(FormatNames(choices), c.formats) << c.type;
    }
    // Type 2's five protocol entries carry the flags 7, 19, 113, 369 and 625 in order, and
    // AxisProtocolPosition maps each one back to its index. The values 0 and 0x21 match no entry
    // and fall to position 0.
    const CameraChoices axis = CameraChoicesFor(2);
    const std::uint32_t flags[] = {7, 19, 113, 369, 625};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(axis.protocols[i].flags, flags[i]);
        EXPECT_EQ(AxisProtocolPosition(flags[i]), static_cast<int>(i));
    }
    EXPECT_EQ(AxisProtocolPosition(0), 0);
    EXPECT_EQ(AxisProtocolPosition(0x21), 0);
}

// Each case gives the protocol flags and format code that a selected position yields, with -1
// meaning no selection. Type 29 with nothing selected still yields 19, as its entry 1 does, while
// type 2 yields 0. A format position past the list falls back to MPEG4 for type 30 and to
// FORMAT_DEFAULT for type 15.
TEST(CameraPanelRules, CodesOfTheSelectedEntries)
{
    struct Case {
        std::int32_t type;
        int position;
        std::uint32_t protocol;
        std::int32_t format;
    };
    const Case cases[] = {
        {2, 2, 113, FORMAT_H264},
        {2, -1, 0, FORMAT_MPEG4},
        {2, 1, 19, FORMAT_MJPEG},
        {29, 0, 7, FORMAT_MPEG4},
        {29, -1, 19, FORMAT_MPEG4},
        {29, 1, 19, FORMAT_H264},
        // Panasonic gets Sony's flags; VBrick's MJPEG its own code.
        {30, 0, 7, FORMAT_MPEG4},
        {30, 1, 19, FORMAT_MJPEG},
        {20, 2, 0, FORMAT_MJPEG},
        {36, 2, 0, FORMAT_MJPEG},
        {24, 0, 0, FORMAT_DEFAULT},
        {24, 1, 0, FORMAT_MPEG4},
        {24, -1, 0, FORMAT_DEFAULT},
        {30, 2, 19, FORMAT_MPEG4},
        {15, 1, 0, FORMAT_DEFAULT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraProtocolFlags(c.type, c.position), c.protocol) << c.type << " at " << c.position;
        EXPECT_EQ(CameraFormatCode(c.type, c.position), c.format) << c.type << " at " << c.position;
    }
}

// Maps a record's format code back to the entry to select. A code that is missing from the list
// gives 0 for type 2 (code 77), but gives 2 for Panasonic with H.264, one past its two entries.
TEST(CameraPanelRules, FormatShownForARecordsFormat)
{
    EXPECT_EQ(CameraFormatPosition(2, FORMAT_H264), 2);   // "H.264"
    EXPECT_EQ(CameraFormatPosition(29, FORMAT_H264), 1);  // "H264"
    EXPECT_EQ(CameraFormatPosition(20, FORMAT_MJPEG), 2);
    EXPECT_EQ(CameraFormatPosition(36, FORMAT_MJPEG), 2);
    EXPECT_EQ(CameraFormatPosition(30, FORMAT_MJPEG), 1);
    EXPECT_EQ(CameraFormatPosition(30, FORMAT_H264), 2);  // past Panasonic's list: nothing selected
    EXPECT_EQ(CameraFormatPosition(24, FORMAT_MPEG4), 1);
    EXPECT_EQ(CameraFormatPosition(2, 77), 0);
    // Wherever a type's list offers the format, the position is that entry's.
    for (std::int32_t type : {2, 18, 19, 20, 24, 29, 30, 34, 36}) {
        const CameraChoices c = CameraChoicesFor(type);
        for (std::size_t i = 0; i < c.formats.size(); ++i) {
            // Type 24's MPEG2 entry carries FORMAT_DEFAULT, so it is left out of this round trip.
            if (c.formats[i].code != FORMAT_DEFAULT) {
                EXPECT_EQ(CameraFormatPosition(type, c.formats[i].code), static_cast<int>(i)) << type;
            }
        }
    }
}

// Parsing follows inet_addr. A short form spreads its last part over the remaining bytes, so
// 10.258 gives 10.0.1.2. Hex and octal parts are read, so 0x0a is 10 and 010 is 8. Any bad text
// gives 0xFFFFFFFF.
TEST(CameraPanelRules, AddressesAsInetAddrReadsThem)
{
    EXPECT_EQ(Bytes(ParseCameraAddress("10.1.2.3")), (std::array<unsigned, 4>{10, 1, 2, 3}));
    EXPECT_EQ(Bytes(ParseCameraAddress("10.258")), (std::array<unsigned, 4>{10, 0, 1, 2}));  // a shorter form
    EXPECT_EQ(Bytes(ParseCameraAddress("0x0a.010.0.1")), (std::array<unsigned, 4>{10, 8, 0, 1}));
    for (const char* bad : {"", "10.1.2.300", "abc", "1.2.3.4.5"})
        EXPECT_EQ(ParseCameraAddress(bad), 0xFFFFFFFFu) << bad;
    // The text is 13 bytes with an embedded NUL. The whole std::string is read, not just the part
    // before the NUL, so the trailing bytes make the parse fail.
    EXPECT_EQ(ParseCameraAddress(std::string("10.1.2.3\0junk", 13)), 0xFFFFFFFFu);

    CameraRecord r;
    std::memset(&r, 0, sizeof r);
    r.ip = ParseCameraAddress("192.168.1.20");
    EXPECT_EQ(CameraAddressText(r), "192.168.1.20");
    // Type 36 takes its address text from the rtsp field instead of the dotted ip.
    r.type = 36;
    std::memset(r.rtsp, 'r', sizeof r.rtsp);  // no terminator: read to the field's end
    EXPECT_EQ(CameraAddressText(r), std::string(255, 'r'));
}

// Port "  554x" becomes 554, because leading spaces and trailing junk are ignored. The
// 120-character user is cut to 99 bytes. Protocol position 3 gives flags 369, and format position
// 2 gives H.264.
TEST(CameraPanelRules, RecordBuiltFromThePanel)
{
    CameraPanelValues axis;
    axis.type = 2;
    axis.address = "10.1.2.3";
    axis.port = "  554x";
    axis.channel = "3";
    axis.user = std::string(120, 'u');
    axis.password = "secret";
    axis.protocol = 3;
    axis.format = 2;
    CameraRecord r = Built(axis);
    EXPECT_EQ(r.async, 0);
    EXPECT_EQ(r.type, 2);
    EXPECT_EQ(Bytes(r.ip), (std::array<unsigned, 4>{10, 1, 2, 3}));
    EXPECT_EQ(r.port, 554);
    EXPECT_EQ(r.channel, 3);
    EXPECT_EQ(r.protocol, 369u);
    EXPECT_EQ(r.format, FORMAT_H264);
    EXPECT_EQ(std::string(r.user), std::string(99, 'u'));
    EXPECT_STREQ(r.password, "secret");
    EXPECT_EQ(r.rtsp[0], '\0');
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);

    // A port is read as its leading number. Empty or non-numeric text gives 0, and a sign is kept,
    // so "-5" is stored as -5.
    const std::pair<const char*, std::int32_t> ports[] = {{"", 0}, {"0", 0}, {"abc", 0}, {"-5", -5}, {"554", 554}};
    for (const auto& p : ports) {
        axis.port = p.first;
        EXPECT_EQ(Built(axis).port, p.second) << '"' << p.first << '"';
    }

    // Types without a login keep neither; a type without lists gets 0 and the default format.
    CameraPanelValues bosch = axis;
    bosch.type = 15;
    bosch.address = "";
    r = Built(bosch);
    // The empty address fails to parse and stores 0xFFFFFFFF, even for a type without lists.
    EXPECT_EQ(r.ip, 0xFFFFFFFFu);
    EXPECT_EQ(r.user[0], '\0');
    EXPECT_EQ(r.password[0], '\0');
    EXPECT_EQ(r.protocol, 0u);
    EXPECT_EQ(r.format, FORMAT_DEFAULT);
    EXPECT_EQ(r.channel, 3);  // stored for every type

    // For type 36 the address text goes into rtsp, cut to 254 bytes, and ip is set to 0 rather
    // than parsed. Format position 2 is MJPEG in this type's list.
    CameraPanelValues rtsp;
    rtsp.type = 36;
    rtsp.address = std::string(300, 'c');
    rtsp.format = 2;
    r = Built(rtsp);
    EXPECT_EQ(std::string(r.rtsp), std::string(254, 'c'));
    EXPECT_EQ(r.ip, 0u);
    EXPECT_EQ(r.format, FORMAT_MJPEG);

    // A long text of multi-byte characters is cut before the character that does not fit.
    rtsp.address = std::string(253, 'c') + "\xC3\xA9";
    // 253 bytes of 'c' plus a two-byte é make 255 bytes, one past the 254 limit, so the whole é is
    // dropped rather than half of it.
    EXPECT_EQ(std::string(Built(rtsp).rtsp), std::string(253, 'c'));
}
