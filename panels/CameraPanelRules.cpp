/*
 * Tables and conversions between the camera panel's choices and a CameraRecord, with no window
 * involved. The manufacturer table gives each name its camera type, and CameraChoicesFor gives
 * each type its protocol and format lists, in choice order. CameraProtocolFlags and
 * CameraFormatCode turn a selected position into record codes; AxisProtocolPosition and
 * CameraFormatPosition turn codes back into positions. CameraAddressText and BuildCameraRecord
 * convert between record fields and panel texts, and the position functions must be kept in step
 * with the lists in CameraChoicesFor.
 */
#include "CameraPanelRules.h"

#include <arpa/inet.h>

#include <cstring>

#include "AdvancedPanelRules.h"
#include "wallapi/FixedText.h"
#include "wallapi/VwCodes.h"

const std::vector<CameraManufacturer>& CameraManufacturers()
{
    // Built once on first use and returned by reference; the map in CameraPanel reorders it by
    // name.
    static const std::vector<CameraManufacturer> table = {
        {"ACTi ACM-3311N", 22},
        {"Ateme VSIP2", CAMERA_ATEME},
        {"Axis", CAMERA_AXIS},
        {"Basler 1000c", CAMERA_BASLER},
        {"Bosch", 15},
        {"Canon VB Series", 14},
        {"Comerson", 28},
        {"D-Link DCS-900", 3},
        {"Dallmeier DIS series", 13},
        {"HikVision", CAMERA_HIKVISION},
        {"IndigoVision", 21},
        {"Lanaccess", 23},
        {"Mavix", CAMERA_MAVIX},
        {"Microsoft Media Server (MMS)", 10},
        {"Optelecom", CAMERA_OPTELECOM},
        {"Panasonic", CAMERA_PANASONIC},
        {"Pelco Sarix IXe20c", 33},
        {"RTSP", CAMERA_RTSP},
        {"Siemens CX", CAMERA_SIEMENS_CX},
        {"Sony", CAMERA_SONY},
        {"Standard MPEG2 TS", CAMERA_MPEG2_TS},
        {"Synectics e100", 31},
        {"Synectics e800", 32},
        {"Teracue ENC-100", 16},
        {"Truen", 17},
        {"VBrick", CAMERA_VBRICK},
        {"Vivotek 3000 series", 7},
    };
    return table;
}

namespace {

const CameraProtocolEntry kMulticastUdp = {"Multicast/RTP/UDP", PROTOCOL_RTP | PROTOCOL_UDP | PROTOCOL_MULTICAST};
const CameraProtocolEntry kUnicastUdp = {"Unicast/RTP/UDP", PROTOCOL_RTP | PROTOCOL_UDP | PROTOCOL_UNICAST};
constexpr std::uint32_t kRtspTcp = PROTOCOL_RTP | PROTOCOL_UNICAST | PROTOCOL_RTSP | PROTOCOL_TCP;

const CameraFormatEntry kMpeg4 = {"MPEG4", FORMAT_MPEG4};
const CameraFormatEntry kMjpeg = {"MJPEG", FORMAT_MJPEG};
const CameraFormatEntry kH264 = {"H.264", FORMAT_H264};

}  // namespace

CameraChoices CameraChoicesFor(std::int32_t type)
{
    CameraChoices c;
    switch (type) {
    case CAMERA_AXIS:
        // Entry order is choice order: AxisProtocolPosition searches this list, and
        // CameraFormatPosition hard-codes where each format lies in these lists.
        c.protocols = {kMulticastUdp,
                       kUnicastUdp,
                       {"Unicast/RTP/RTSP/TCP", kRtspTcp},
                       {"Unicast/RTP/RTSP/HTTP/TCP", kRtspTcp | PROTOCOL_HTTP},
                       {"Unicast/RTP/RTSP/HTTPS/TCP", kRtspTcp | PROTOCOL_HTTPS}};
        c.formats = {kMpeg4, kMjpeg, kH264};
        break;
    case CAMERA_MPEG2_TS:
    case CAMERA_ATEME:
    case CAMERA_BASLER: c.formats = {kMpeg4, kH264}; break;
    case CAMERA_VBRICK:
    case CAMERA_RTSP: c.formats = {kMpeg4, kH264, kMjpeg}; break;
    case CAMERA_OPTELECOM: c.formats = {{"MPEG2", FORMAT_DEFAULT}, kMpeg4}; break;
    case CAMERA_SONY:
        c.protocols = {kMulticastUdp, kUnicastUdp};
        c.preselected = 1;
        c.formats = {kMpeg4, {"H264", FORMAT_H264}};
        break;
    case CAMERA_PANASONIC:
        c.protocols = {kMulticastUdp, kUnicastUdp};
        c.formats = {kMpeg4, kMjpeg};
        break;
    // Other types get empty lists, which UpdateCameraChoices leaves disabled and CameraFormatCode
    // reads as FORMAT_DEFAULT.
    default: break;
    }
    return c;
}

bool CameraUsesLogin(std::int32_t type)
{
    return type == CAMERA_AXIS || type == CAMERA_SONY || type == CAMERA_HIKVISION;
}

bool CameraUsesChannel(std::int32_t type) { return type == CAMERA_MAVIX || type == CAMERA_SIEMENS_CX; }

std::uint32_t CameraProtocolFlags(std::int32_t type, int position)
{
    if (type == CAMERA_AXIS) {
        const CameraChoices c = CameraChoicesFor(type);
        // A position outside the list, such as -1 for no selection, yields no protocol flags.
        return position >= 0 && static_cast<std::size_t>(position) < c.protocols.size() ? c.protocols[position].flags
                                                                                        : 0u;
    }
    // Panasonic offers Sony's two entries and gets Sony's flags for them.
    if (type == CAMERA_SONY || type == CAMERA_PANASONIC)
        return position == 0 ? kMulticastUdp.flags : kUnicastUdp.flags;
    return 0;
}

std::int32_t CameraFormatCode(std::int32_t type, int position)
{
    const CameraChoices c = CameraChoicesFor(type);
    if (c.formats.empty())
        return FORMAT_DEFAULT;
    // For example, Axis at position 2 gives FORMAT_H264; a position outside the list falls back to
    // the type's first-listed kind of format.
    if (position >= 0 && static_cast<std::size_t>(position) < c.formats.size())
        return c.formats[position].code;
    return type == CAMERA_OPTELECOM ? FORMAT_DEFAULT : FORMAT_MPEG4;
}

int AxisProtocolPosition(std::uint32_t flags)
{
    const CameraChoices c = CameraChoicesFor(CAMERA_AXIS);
    for (std::size_t i = 0; i < c.protocols.size(); ++i)
        if (c.protocols[i].flags == flags)
            return static_cast<int>(i);
    // Flags matching no Axis entry exactly select the first entry.
    return 0;
}

int CameraFormatPosition(std::int32_t type, std::int32_t format)
{
    switch (format) {
    // VBrick and RTSP list MJPEG third, while Axis and Panasonic list it second.
    case FORMAT_MJPEG: return type == CAMERA_VBRICK || type == CAMERA_RTSP ? 2 : 1;
    case FORMAT_H264:
        // These types list H.264 second; Axis lists it third.
        return type == CAMERA_MPEG2_TS || type == CAMERA_ATEME || type == CAMERA_VBRICK || type == CAMERA_SONY ||
                       type == CAMERA_BASLER || type == CAMERA_RTSP
                   ? 1
                   : 2;
    case FORMAT_MPEG4: return type == CAMERA_OPTELECOM ? 1 : 0;
    default: return 0;
    }
}

std::string CameraAddressText(const CameraRecord& record)
{
    if (record.type == CAMERA_RTSP)
        return FixedFieldText(record.rtsp, sizeof record.rtsp);
    unsigned char bytes[4];
    std::memcpy(bytes, &record.ip, sizeof bytes);
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

std::uint32_t ParseCameraAddress(const std::string& text)
{
    // inet_addr reads every form the camera's address may be typed in; a
    // text with a NUL in it is not an address.
    if (text.empty() || text.find('\0') != std::string::npos)
        return INADDR_NONE;
    // A text inet_addr cannot read gives INADDR_NONE, the same value as 255.255.255.255.
    return inet_addr(text.c_str());
}

void BuildCameraRecord(const CameraPanelValues& values, CameraRecord& record)
{
    std::memset(&record, 0, sizeof record);
    record.type = values.type;
    if (values.type == CAMERA_RTSP)
        CopyFixedText(record.rtsp, sizeof record.rtsp, values.address);
    else
        record.ip = ParseCameraAddress(values.address);
    // Types without a login keep zeroed user and password fields, even if the fields hold text.
    if (CameraUsesLogin(values.type)) {
        CopyFixedText(record.user, sizeof record.user, values.user);
        CopyFixedText(record.password, sizeof record.password, values.password);
    }
    record.format = CameraFormatCode(values.type, values.format);
    // Port and channel keep only their leading digits: "554abc" gives 554, and an empty field
    // gives 0.
    record.port = LeadingNumber(values.port);
    record.protocol = CameraProtocolFlags(values.type, values.protocol);
    record.channel = LeadingNumber(values.channel);
}
