#pragma once
// The IP-camera panel's rules that need no window: the manufacturers and
// their camera types, the protocol and format entries each type offers, and
// the camera record built from what the panel shows.
#include <cstdint>
#include <string>
#include <vector>

#include "wallapi/VwRecords.h"

struct CameraManufacturer {
    const char* name;
    std::int32_t type;  // CameraType
};
// The 27 manufacturers in the order of "ID_CAMERA_MANUFACTURER" (byte-wise by name).
const std::vector<CameraManufacturer>& CameraManufacturers();

enum : std::int32_t {
    CAMERA_AXIS = 2,
    CAMERA_MAVIX = 12,
    CAMERA_MPEG2_TS = 18,
    CAMERA_ATEME = 19,
    CAMERA_VBRICK = 20,
    CAMERA_OPTELECOM = 24,
    CAMERA_SIEMENS_CX = 26,
    CAMERA_SONY = 29,
    CAMERA_PANASONIC = 30,
    CAMERA_BASLER = 34,
    CAMERA_HIKVISION = 35,
    CAMERA_RTSP = 36,
};

struct CameraProtocolEntry {
    const char* name;
    std::uint32_t flags;  // CameraProtocol
};
struct CameraFormatEntry {
    const char* name;
    std::int32_t code;  // CameraFormat
};
// What the protocol and format choices offer for a camera type; an empty
// list leaves its choice disabled with the entries it had.
struct CameraChoices {
    std::vector<CameraProtocolEntry> protocols;
    int preselected = 0;  // of the protocols
    std::vector<CameraFormatEntry> formats;
};
CameraChoices CameraChoicesFor(std::int32_t type);

// Types whose cameras take a user name and password (Axis, Sony, HikVision).
bool CameraUsesLogin(std::int32_t type);
// Types whose cameras take a channel (Mavix, Siemens CX).
bool CameraUsesChannel(std::int32_t type);

// The protocol flags of the selected entry (-1: none selected): Axis by its
// entry, 0 without a selection; Sony and Panasonic 7 for the first entry and
// 19 otherwise; every other type 0.
std::uint32_t CameraProtocolFlags(std::int32_t type, int position);
// The format code of the selected entry (-1: none selected): the entry's own
// code; FORMAT_MPEG4 without a usable selection (Optelecom FORMAT_DEFAULT);
// FORMAT_DEFAULT for a type without formats.
std::int32_t CameraFormatCode(std::int32_t type, int position);
// The protocol entry of Axis flags; 0 for flags no entry has.
int AxisProtocolPosition(std::uint32_t flags);
// The format entry shown for a record's format (may lie past the type's list).
int CameraFormatPosition(std::int32_t type, std::int32_t format);

// The address as the panel shows it: the RTSP command, or a.b.c.d.
std::string CameraAddressText(const CameraRecord& record);
// A dotted IPv4 address in any of the forms inet_addr reads, in network byte
// order; all ones for an empty text or one that does not parse.
std::uint32_t ParseCameraAddress(const std::string& text);

// What the panel shows, as the record is built from it.
struct CameraPanelValues {
    std::int32_t type = 0;
    std::string address, port, channel, user, password;
    int protocol = -1;  // selected positions, -1 for none
    int format = -1;
};
// Builds the record in out, so that no other copy of the password is left
// behind (out is all zero apart from what the values give).
void BuildCameraRecord(const CameraPanelValues& values, CameraRecord& out);
