#include "StreamToolTip.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "wallapi/FixedText.h"
#include "wallapi/VwCodes.h"

namespace {

constexpr std::size_t kRtspShown = 60;           // characters of the RTSP command shown
constexpr std::int32_t kChannelCameraType = 12;  // the one camera type with a channel
const char kReplacement[] = "\xEF\xBF\xBD";      // U+FFFD for a byte that is not UTF-8
const char kHidden[] = "***";

// The byte length of the well-formed UTF-8 character at text[i], 0 when there is none.
std::size_t CharacterLength(const std::string& text, std::size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    std::uint32_t code;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// At most maxCharacters characters of text, cut between characters, as valid
// UTF-8 (a stray byte becomes U+FFFD: the toolkit would drop a whole invalid
// text) and on one line (a control character becomes a blank). cut tells
// whether characters were left out.
std::string DisplayText(const std::string& text, std::size_t maxCharacters, bool* cut = nullptr)
{
    std::string shown;
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size() && count < maxCharacters) {
        const std::size_t length = CharacterLength(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (length == 0) {
            shown += kReplacement;
            i += 1;
        } else if (c < 0x20 || c == 0x7F) {
            shown += ' ';
            i += 1;
        } else {
            shown.append(text, i, length);
            i += length;
        }
        ++count;
    }
    if (cut)
        *cut = i < text.size();
    return shown;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The RTSP command without the camera's password: wherever the password itself
// appears, and as the password part of "scheme://user:password@host".
std::string WithoutPassword(std::string command, const std::string& password)
{
    ReplaceAll(command, password, kHidden);
    const std::size_t scheme = command.find("://");
    if (scheme == std::string::npos)
        return command;
    const std::size_t start = scheme + 3;
    std::size_t end = command.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = command.size();
    const std::size_t at = command.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start)
        return command;
    const std::size_t colon = command.find(':', start);
    if (colon < at)
        command.replace(colon + 1, at - colon - 1, kHidden);
    return command;
}

std::string Ipv4Text(std::uint32_t address)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &address, sizeof bytes);  // the order the bytes lie in memory
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]);
}

std::string CameraLines(const CameraRecord& camera, std::string (*manufacturerName)(int))
{
    const std::string name = manufacturerName ? manufacturerName(camera.type) : "N/A";
    std::string text = "\nCamera Type: " + DisplayText(name, std::numeric_limits<std::size_t>::max());
    if (camera.type == CAMERA_TYPE_RTSP) {
        const std::string command = WithoutPassword(FixedFieldText(camera.rtsp, sizeof camera.rtsp),
                                                    FixedFieldText(camera.password, sizeof camera.password));
        bool cut = false;
        text += "\nRTSP Command: " + DisplayText(command, kRtspShown, &cut);
        if (cut)
            text += "...";
        return text;
    }
    text += "\nIP Address: " + Ipv4Text(camera.ip);
    text += "\nChannel: " + (camera.type == kChannelCameraType ? std::to_string(camera.channel) : "N/A");
    text += "\nPort: " + std::to_string(camera.port);
    return text;
}

}  // namespace

std::string BuildStreamToolTip(const StreamToolTipData& data, std::string (*manufacturerName)(int))
{
    std::string text;
    if (data.attached) {
        const StreamRecord& r = data.record;
        text = "Input ID: " + std::to_string(data.input) + "\nBoard ID: " + std::to_string(r.board) +
               "\nStream Width: " + std::to_string(r.width) + "\nStream Height: " + std::to_string(r.height) +
               "\nWindow Width: " + std::to_string(data.outerWidth) +
               "\nWindow Height: " + std::to_string(data.outerHeight) +
               "\nRefresh Rate: " + std::to_string(r.sourceRate) + "\nDecimation: " + std::to_string(r.decimation) +
               "\nPrescale Width: " + std::to_string(r.prescaleWidth) +
               "\nPrescale Height: " + std::to_string(r.prescaleHeight);
        if (!IsRectEmpty(&data.region))
            text += "\nStreaming Region: (" + std::to_string(data.region.left) + "," + std::to_string(data.region.top) +
                    ") (" + std::to_string(data.region.right) + "," + std::to_string(data.region.bottom) + ")";
    }
    if (data.record.kind == STREAM_KIND_IP && (data.record.status & STATUS_CAMERA_CONNECTED))
        text += CameraLines(data.camera, manufacturerName);
    return text;
}
