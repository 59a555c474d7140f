/*
 * Builds a WallConfig from an INI file, or falls back to the built-in wall when WALLSIM_CONFIG is
 * unset or empty. SectionReader binds one section and runs each key through a parser lambda. That
 * lambda writes its output only after the whole value is accepted, so a bad value is reported and
 * the field keeps the default it was given beforehand. ForEachSection walks the numbered sections,
 * and the Read* helpers fill one record per section. ReadInput derives several defaults from keys
 * read earlier, so the order of its reads matters.
 */
#include "WallConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ConfigValues.h"
#include "TextFields.h"
#include "util/BasicIniFile.h"
#include "wallapi/VwCodes.h"

namespace {

// Reads one section's keys with their parsers and reports bad values.
class SectionReader {
public:
    SectionReader(const KsvUtil::BasicIniFile& ini, const std::string& path, const std::string& section)
        : m_ini(ini), m_path(path), m_section(section)
    {
    }

    // True when the key is present; text is written only then.
    bool Text(const char* key, std::string& text) const
    {
        // A separate string keeps the caller's text untouched when the key is missing.
        std::string found;
        if (!m_ini.GetString(m_section, key, found, ""))
            return false;
        text = found;
        return true;
    }

    // Parses a present key with parse; a bad value is reported and leaves the output as it was.
    template <typename Parse>
    bool Value(const char* key, Parse parse) const
    {
        std::string text;
        if (!Text(key, text))
            return false;
        if (parse(text))
            return true;
        // Both the bad-value path and a missing key return false, so callers such as ReadCamera
        // cannot tell them apart.
        std::fprintf(stderr, "wallsim: %s: [%s] %s = %s: bad value, default used\n", m_path.c_str(), m_section.c_str(),
                     key, text.c_str());
        return false;
    }

    // Numbers go through set, never through a reference: the records are
    // packed and their fields may be misaligned.
    template <typename Set>
    bool Int(const char* key, Set set) const
    {
        // The lambda calls set only after ParseInt32 succeeds, so a bad number leaves the target
        // field as it was.
        return Value(key, [&](const std::string& t) {
            std::int32_t v = 0;
            if (!ParseInt32(t, v))
                return false;
            set(v);
            return true;
        });
    }
    template <typename Set>
    bool UInt(const char* key, Set set) const
    {
        return Value(key, [&](const std::string& t) {
            std::uint32_t v = 0;
            if (!ParseUInt32(t, v))
                return false;
            set(v);
            return true;
        });
    }

private:
    const KsvUtil::BasicIniFile& m_ini;
    // Held by reference, so the path string must outlive the reader; the section is copied because
    // callers pass temporaries such as "InputModes".
    const std::string& m_path;
    std::string m_section;
};

// Calls read(reader, n) for the sections prefix0, prefix1, ... while they exist.
template <typename Read>
void ForEachSection(const KsvUtil::BasicIniFile& ini, const std::string& path, const char* prefix, Read read)
{
    std::vector<std::string> keys;
    for (int n = 0;; ++n) {
        const std::string name = prefix + std::to_string(n);
        // A section that is missing ends the walk, so Engine0 and Engine2 without Engine1 yield
        // only Engine0.
        if (!ini.GetKeys(name, keys))
            break;
        read(SectionReader(ini, path, name), n);
    }
}

void ReadDesktop(const SectionReader& r, DesktopRecord& d)
{
    r.Int("Width", [&](std::int32_t v) { d.width = v; });
    r.Int("Height", [&](std::int32_t v) { d.height = v; });
    r.UInt("Flags", [&](std::uint32_t v) { d.flags = v; });
    r.Value("ColorKey", [&](const std::string& t) {
        std::vector<std::int32_t> v;
        if (!ParseInt32List(t, ',', 3, v))
            return false;
        // All three channels are checked before any is stored, so "255,300,0" leaves the whole
        // colour key at its default.
        for (int i = 0; i < 3; ++i) {
            if (v[i] < 0 || v[i] > 255)
                return false;
        }
        for (int i = 0; i < 3; ++i)
            d.colorKey[i] = static_cast<std::uint8_t>(v[i]);
        return true;
    });
}

RECT ReadEngine(const SectionReader& r)
{
    // A missing or bad Bounds yields an all-zero rectangle, yet the engine is still appended.
    RECT bounds = {0, 0, 0, 0};
    r.Value("Bounds", [&](const std::string& t) {
        std::vector<std::int32_t> v;
        if (!ParseInt32List(t, ',', 4, v))
            return false;
        bounds = RECT{v[0], v[1], v[2], v[3]};
        return true;
    });
    return bounds;
}

FpgaRecord ReadFpga(const SectionReader& r)
{
    FpgaRecord f = {};
    r.Int("Board", [&](std::int32_t v) { f.board = v; });
    r.Value("Version", [&](const std::string& t) {
        std::vector<std::int32_t> v;
        if (!ParseInt32List(t, '.', 2, v))
            return false;
        f.versionMajor = v[0];
        f.versionMinor = v[1];
        return true;
    });
    r.Int("Model", [&](std::int32_t v) { f.model = v; });
    return f;
}

void ReadCamera(const SectionReader& r, InputConfig& in)
{
    CameraRecord& c = in.camera;
    // hasCamera is true only when CameraType is present and parses; the other camera keys are read
    // into the record even when it is false.
    in.hasCamera = r.Int("CameraType", [&](std::int32_t v) { c.type = v; });
    r.Value("CameraAddress", [&](const std::string& t) {
        std::uint8_t b[4];
        if (!ParseDottedIp(t, b))
            return false;
        // Network byte order: the first octet in the lowest byte.
        c.ip = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        return true;
    });
    r.Int("CameraPort", [&](std::int32_t v) { c.port = v; });
    r.Int("CameraFormat", [&](std::int32_t v) { c.format = v; });
    r.UInt("CameraProtocol", [&](std::uint32_t v) { c.protocol = v; });
    r.Int("CameraChannel", [&](std::int32_t v) { c.channel = v; });
    std::string text;
    if (r.Text("CameraUser", text))
        CopyTextField(c.user, sizeof c.user, text);
    if (r.Text("CameraPassword", text))
        CopyTextField(c.password, sizeof c.password, text);
    if (r.Text("CameraRtsp", text))
        CopyTextField(c.rtsp, sizeof c.rtsp, text);
    // The camera takes the input's size, which is parsed before ReadCamera is called.
    c.width = in.width;
    c.height = in.height;
}

InputConfig ReadInput(const SectionReader& r, int n)
{
    InputConfig in;
    // The section number is the default id; an Id key overrides it, and the decoder serial below
    // uses the final id.
    in.id = n;
    r.Int("Board", [&](std::int32_t v) { in.board = v; });
    r.Int("Input", [&](std::int32_t v) { in.input = v; });
    r.Int("Id", [&](std::int32_t v) { in.id = v; });
    r.Value("Kind", [&](const std::string& t) { return ParseKind(t, in.kind); });
    r.Value("Size", [&](const std::string& t) { return ParseSize(t, in.width, in.height); });
    r.Value("Rate", [&](const std::string& t) {
        std::int32_t v = 0;
        // Values outside 0 to 1000 are rejected as bad, so "Rate = 2000" keeps 60.
        if (!ParseInt32(t, v) || v < 0 || v > 1000)
            return false;
        in.rate = v;
        return true;
    });
    r.Value("Interlaced", [&](const std::string& t) { return ParseBool(t, in.interlaced); });
    r.Value("Status", [&](const std::string& t) { return ParseStatus(t, in.status); });
    // The default connection depends on the kind, so Kind must be read before this line; an
    // explicit Connection key then overrides it.
    in.connection = in.kind == STREAM_KIND_RGB   ? CONNECTION_DVI_HDMI
                    : in.kind == STREAM_KIND_YUV ? CONNECTION_COMPOSITE
                                                 : 0;
    r.Value("Connection", [&](const std::string& t) { return ParseConnection(t, in.connection); });
    r.Int("Attribute24", [&](std::int32_t v) { in.attribute24 = v; });
    // Derived from the width after Size is applied, so "Size = 1920x1080" gives 1920 + 480 = 2400
    // unless PllRate is set.
    in.pllRate = DefaultPllRate(in.width);
    r.Int("PllRate", [&](std::int32_t v) { in.pllRate = v; });
    r.Int("PhaseAdjust", [&](std::int32_t v) { in.phaseAdjust = v; });
    r.Value("CaptureOffsets", [&](const std::string& t) {
        std::vector<std::int32_t> v;
        if (!ParseInt32List(t, ',', 2, v))
            return false;
        in.captureOffsetX = v[0];
        in.captureOffsetY = v[1];
        return true;
    });
    // Inputs other than IP stop here, so their decoder and camera keys are ignored.
    if (in.kind != STREAM_KIND_IP)
        return in;

    in.decoderSerial = "SMD-" + std::to_string(in.id);
    r.Text("DecoderSerial", in.decoderSerial);
    r.Value("DecoderVersion", [&](const std::string& t) {
        std::vector<std::int32_t> v;
        if (!ParseInt32List(t, '.', 3, v))
            return false;
        for (int i = 0; i < 3; ++i)
            in.decoderVersion[i] = v[i];
        return true;
    });
    // The default address is built from board and input as parsed, each cut to 8 bits: board 2,
    // input 21 gives 10.0.2.31.
    const std::uint8_t ip[4] = {10, 0, static_cast<std::uint8_t>(in.board), static_cast<std::uint8_t>(in.input + 10)};
    std::memcpy(in.decoderIp, ip, 4);
    r.Value("DecoderIp", [&](const std::string& t) { return ParseDottedIp(t, in.decoderIp); });
    ReadCamera(r, in);
    return in;
}

void ReadModes(const KsvUtil::BasicIniFile& ini, const std::string& path, std::vector<InputModeRecord>& modes)
{
    const SectionReader r(ini, path, "InputModes");
    for (int n = 0;; ++n) {
        const std::string key = "Mode" + std::to_string(n);
        std::string text;
        // A missing ModeN ends the list. A ModeN whose value is bad is reported and skipped, and
        // counting goes on to ModeN+1.
        if (!r.Text(key.c_str(), text))
            break;
        r.Value(key.c_str(), [&](const std::string& t) {
            std::vector<std::int32_t> v;
            if (!ParseInt32List(t, ',', 11, v))
                return false;
            InputModeRecord m;
            std::memcpy(&m, v.data(), sizeof m);
            modes.push_back(m);
            return true;
        });
    }
}

}  // namespace

std::int32_t DefaultPllRate(std::int32_t width)
{
    // The sum is taken in 64 bits so it cannot overflow: width 2147483647 gives 2684354558, which
    // is clamped to 2147483647.
    const std::int64_t rate = static_cast<std::int64_t>(width) + width / 4;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rate, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

WallConfig ReadWallConfig(const std::string& path)
{
    WallConfig wall;
    KsvUtil::BasicIniFile ini(path);
    // A file that cannot be loaded gives a WallConfig with only its member defaults: no engines,
    // boards or inputs.
    if (!ini.Load()) {
        std::fprintf(stderr, "wallsim: cannot read the wall config %s: the wall is empty\n", path.c_str());
        return wall;
    }
    ReadDesktop(SectionReader(ini, path, "Desktop"), wall.desktop);
    ForEachSection(ini, path, "Engine", [&](const SectionReader& r, int) { wall.engines.push_back(ReadEngine(r)); });
    // The board number defaults to the section's number and may be overridden by the Board key.
    ForEachSection(ini, path, "Board", [&](const SectionReader& r, int n) {
        WallConfig::Board b;
        b.board = n;
        r.Int("Board", [&](std::int32_t v) { b.board = v; });
        r.Text("Serial", b.serial);
        r.Int("IpMode", [&](std::int32_t v) { b.ipMode = v; });
        wall.boards.push_back(b);
    });
    ForEachSection(ini, path, "Fpga", [&](const SectionReader& r, int) { wall.fpgas.push_back(ReadFpga(r)); });
    ForEachSection(ini, path, "Input", [&](const SectionReader& r, int n) { wall.inputs.push_back(ReadInput(r, n)); });
    ReadModes(ini, path, wall.modes);
    return wall;
}

WallConfig WallConfigFromEnvironment()
{
    const char* path = std::getenv("WALLSIM_CONFIG");
    // An empty value is treated like an unset variable.
    if (path && *path)
        return ReadWallConfig(path);
    return DefaultWallConfig();
}
