/*
 * Writes records passed by the program onto a LogLine as named fields in a fixed order, choosing
 * per field Int, Hex for flags, kinds and codes, Rect, bounded Text, Ip or Secret.
 */
#include "RecordFields.h"

void LogDesktop(LogLine& line, const DesktopRecord& d)
{
    // Reserved fields are logged too, so every field the program filled in appears.
    line.Int("width", d.width).Int("height", d.height).Int("reserved1", d.reserved1).Int("reserved2", d.reserved2);
    line.Hex("flags", d.flags);
    // The three key bytes go out as one comma-joined value, as 255,0,255 for the default wall.
    line.Raw("colorKey",
             std::to_string(d.colorKey[0]) + "," + std::to_string(d.colorKey[1]) + "," + std::to_string(d.colorKey[2]));
}

void LogStream(LogLine& line, const StreamRecord& s)
{
    line.Int("board", s.board).Int("input", s.input).Int("recordId", s.id).Hex("flags", s.flags);
    line.Int("width", s.width).Int("height", s.height).Hex("kind", s.kind).Int("sourceRate", s.sourceRate);
    line.Hex("settings", s.settings).Int("prescaleWidth", s.prescaleWidth).Int("prescaleHeight", s.prescaleHeight);
    line.Int("decimation", s.decimation).Hex("filtering", s.filtering).Hex("colorValid", s.colorValid);
    line.Int("brightness", s.brightness).Int("contrast", s.contrast).Int("hue", s.hue);
    line.Int("saturation", s.saturation).Int("reserved3", s.reserved3).Rect("crop", s.crop);
    line.Int("reserved4", s.reserved4).Rect("outputBounds", s.outputBounds).Hex("status", s.status);
}

// The fields go out in table order, each key formed by prefix plus name, such as mode1.hSync.
void LogInputMode(LogLine& line, const InputModeRecord& m, const std::string& prefix)
{
    const struct {
        const char* name;
        std::int32_t value;
    } fields[] = {{"width", m.width},           {"height", m.height},         {"refresh", m.refresh},
                  {"pixelClock", m.pixelClock}, {"hFrequency", m.hFrequency}, {"hFrontPorch", m.hFrontPorch},
                  {"hSync", m.hSync},           {"hBackPorch", m.hBackPorch}, {"vFrontPorch", m.vFrontPorch},
                  {"vSync", m.vSync},           {"vBackPorch", m.vBackPorch}};
    for (const auto& f : fields)
        line.Int((prefix + f.name).c_str(), f.value);
}

void LogCamera(LogLine& line, const CameraRecord& c)
{
    // Text receives the array's size as its limit; the password array is never read, and Secret
    // writes only its key.
    line.Int("async", c.async).Text("rtsp", c.rtsp, sizeof c.rtsp).Int("type", c.type);
    LogNetworkIp(line, "ip", c.ip);
    line.Int("port", c.port).Int("format", c.format).Hex("protocol", c.protocol);
    line.Int("width", c.width).Int("height", c.height).Text("user", c.user, sizeof c.user);
    line.Secret("password").Int("channel", c.channel);
}

void LogNetworkIp(LogLine& line, const char* key, std::uint32_t ip)
{
    // The lowest byte is the first octet: 0x0100000A gives the bytes 10, 0, 0, 1, written as
    // 10.0.0.1.
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(ip), static_cast<std::uint8_t>(ip >> 8),
                               static_cast<std::uint8_t>(ip >> 16), static_cast<std::uint8_t>(ip >> 24)};
    line.Ip(key, b);
}
