// Reading and writing layout files.
#include "layouts/LayoutFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "layouts/LayoutText.h"
#include "platform/ReplacingFile.h"
#include "util/BasicIniFile.h"

const char kNoDescription21[] = "Panoply-Manager 2.1: No description provided";
const char kNoDescription20[] = "Panoply-Manager 2.0: No description provided";

namespace {

const char kHeader21c[] = "Panoply-Manager 2.1c";
const char kHeader21b[] = "Panoply-Manager 2.1b";
const char kHeader21[] = "Panoply-Manager 2.1";
const char kHeader20[] = "Panoply-Manager 2.0";

// The first line and each description line of a line form are read up to this
// many characters, line end included; the rest of a longer line stays unread.
constexpr std::size_t kLineLimit = 99;
constexpr std::size_t kUserNameLimit = 99;
constexpr std::size_t kRtspLimit = 254;
constexpr std::size_t kDescriptionLimit = 99;
constexpr std::size_t kAddressLimit = 15;

// The number of integers of one record of a line form.
constexpr int kIntegers20 = 22;
constexpr int kIntegers21 = 27;
constexpr int kIntegers21b = 28;
constexpr int kHeaderlessIntegers = 9;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::array<std::uint8_t, 4> AddressBytes(std::uint32_t firstByteLowest)
{
    return {static_cast<std::uint8_t>(firstByteLowest), static_cast<std::uint8_t>(firstByteLowest >> 8),
            static_cast<std::uint8_t>(firstByteLowest >> 16), static_cast<std::uint8_t>(firstByteLowest >> 24)};
}

}  // namespace

// The bytes of a line-form or header-less file, read as text: a CR before an
// LF is part of the line end and reads as the LF alone.
class LayoutReader::LineSource {
public:
    explicit LineSource(int fd) : m_fd(fd) {}
    ~LineSource() { close(m_fd); }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    int Fd() const { return m_fd; }

    // The next character, or -1 at the end of the file (or a read error).
    int Get()
    {
        if (m_back >= 0)
            return std::exchange(m_back, -1);
        const int c = RawGet();
        if (c == '\r' && RawPeek() == '\n')
            return RawGet();
        return c;
    }
    // Puts back the one character Get returned last.
    void Unget(int c) { m_back = c; }

    bool Rewind()
    {
        m_back = -1;
        m_at = m_length = 0;
        return lseek(m_fd, 0, SEEK_SET) == 0;
    }

    // Reads a line the way the line forms do: up to limit characters, the line
    // end (LF) included when it comes within them. first is the line's first
    // character, already read. *ended tells whether the line end was read.
    std::string ReadLine(int first, std::size_t limit, bool* ended)
    {
        std::string line;
        *ended = false;
        for (int c = first; c >= 0; c = Get()) {
            if (c == '\n') {
                *ended = true;
                break;
            }
            line += static_cast<char>(c);
            if (line.size() + 1 > limit) {
                // The line end would be character limit + 1: the rest stays.
                break;
            }
        }
        return line;
    }

    // A decimal integer as the C "%d" conversion reads it: white space skipped,
    // an optional sign, then digits. false when there is none, and when it
    // does not fit in 32 bits.
    bool ReadInt(std::int32_t& value)
    {
        int c = Get();
        while (IsBlank(c))
            c = Get();
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = Get();
        }
        if (c < '0' || c > '9')
            return false;
        std::int64_t magnitude = 0;
        const std::int64_t largest = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                              : std::numeric_limits<std::int32_t>::max();
        for (; c >= '0' && c <= '9'; c = Get()) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > largest)
                return false;
        }
        Unget(c);
        value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
        return true;
    }

private:
    int RawPeek()
    {
        if (m_at == m_length && !Fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_at]);
    }
    int RawGet()
    {
        const int c = RawPeek();
        if (c >= 0)
            ++m_at;
        return c;
    }
    bool Fill()
    {
        ssize_t got;
        do {
            got = read(m_fd, m_buffer, sizeof m_buffer);
        } while (got < 0 && errno == EINTR);
        m_at = 0;
        m_length = got > 0 ? static_cast<std::size_t>(got) : 0;
        return m_length > 0;
    }

    int m_fd;
    char m_buffer[8192];
    std::size_t m_at = 0;
    std::size_t m_length = 0;
    int m_back = -1;
};

LayoutReader::LayoutReader(const std::string& path)
{
    // Opened without blocking, so that a FIFO at the path does not wait for a
    // writer; only a regular file is a layout (Linux opens folders for reading).
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_source = std::make_unique<LineSource>(fd);

    bool ended = false;
    const std::string first = m_source->ReadLine(m_source->Get(), kLineLimit, &ended);
    auto is = [&](const char* header) { return ended && first == header; };
    if (is(kHeader21c)) {
        m_form = LayoutForm::V21c;
        // The INI reader opens the file by name: through the descriptor already
        // open, so it reads this very file.
        m_ini = std::make_unique<KsvUtil::BasicIniFile>("/proc/self/fd/" + std::to_string(fd));
        std::int32_t count = 0;
        m_ini->GetInt("General", "WindowCount", count, 0);
        // Only the window sections the file holds are read, in number order: a
        // missing section is no window.
        std::vector<std::string> sections;
        m_ini->GetSections(sections);
        std::vector<std::pair<std::int64_t, std::string>> windows;
        for (const std::string& name : sections) {
            const std::string number = name.substr(0, 6) == "Window" ? name.substr(6) : std::string();
            if (number.empty() || number.size() > 10 || number[0] == '0' ||
                number.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::int64_t k = std::stoll(number);
            if (k <= count)
                windows.emplace_back(k, name);
        }
        std::sort(windows.begin(), windows.end());
        for (auto& window : windows)
            m_sections.push_back(std::move(window.second));
    } else if (is(kHeader21b)) {
        m_form = LayoutForm::V21b;
    } else if (is(kHeader21)) {
        m_form = LayoutForm::V21;
    } else if (is(kHeader20)) {
        m_form = LayoutForm::V20;
    } else {
        m_form = LayoutForm::Headerless;
        if (!m_source->Rewind())
            m_done = true;
    }
}

LayoutReader::~LayoutReader() = default;

bool LayoutReader::IsOpen() const { return m_source != nullptr; }

LayoutForm LayoutReader::Form() const { return m_form; }

bool LayoutReader::Next(LayoutWindowEntry& entry)
{
    entry = LayoutWindowEntry();
    if (!m_source || m_done)
        return false;
    bool got = false;
    switch (m_form) {
    case LayoutForm::V21c: got = NextIni(entry); break;
    case LayoutForm::Headerless: got = NextHeaderless(entry); break;
    default: got = NextLineRecord(entry); break;
    }
    if (!got) {
        m_done = true;
        entry = LayoutWindowEntry();
    }
    return got;
}

bool LayoutReader::NextIni(LayoutWindowEntry& entry)
{
    if (m_nextSection >= m_sections.size())
        return false;
    const std::string& section = m_sections[m_nextSection++];
    auto number = [&](const char* key, std::int32_t& value) { m_ini->GetInt(section, key, value, 0); };
    auto text = [&](const char* key, std::size_t limit) {
        std::string value;
        m_ini->GetString(section, key, value, std::string());
        return TextFromFile(value, limit);
    };
    number("StreamID", entry.streamId);
    number("xPos", entry.xPos);
    number("yPos", entry.yPos);
    number("Width", entry.width);
    number("Height", entry.height);
    number("Border", entry.border);
    number("Decimation", entry.decimation);
    number("PrescaleX", entry.prescaleX);
    number("PrescaleY", entry.prescaleY);
    number("Brightness", entry.brightness);
    number("Contrast", entry.contrast);
    number("Saturation", entry.saturation);
    number("Hue", entry.hue);
    number("CropLeft", entry.cropLeft);
    number("CropTop", entry.cropTop);
    number("CropRight", entry.cropRight);
    number("CropBottom", entry.cropBottom);
    number("InputPllRate", entry.inputPllRate);
    number("PhaseAdjust", entry.phaseAdjust);
    number("CaptureOffsetX", entry.captureOffsetX);
    number("CaptureOffsetY", entry.captureOffsetY);
    number("Filtering", entry.filtering);
    number("Rotation", entry.rotation);

    std::string address;
    m_ini->GetString(section, "IPAddress", address, std::string());
    address = address.substr(0, kAddressLimit);
    if (!address.empty()) {
        in_addr parsed{};
        // An address that does not parse still marks a camera window.
        if (!inet_aton(address.c_str(), &parsed))
            parsed.s_addr = INADDR_NONE;
        std::memcpy(entry.ipAddress.data(), &parsed.s_addr, entry.ipAddress.size());  // first byte first
        if (parsed.s_addr != 0)
            entry.cameraWindow = true;
    }
    entry.userName = text("UserName", kUserNameLimit);
    number("Port", entry.port);
    number("CameraType", entry.cameraType);
    number("Protocol", entry.protocol);
    number("Decoder", entry.decoder);
    number("Channel", entry.channel);
    entry.rtsp = text("RTSP", kRtspLimit);
    if (!entry.rtsp.empty())
        entry.cameraWindow = true;
    std::string description;
    m_ini->GetString(section, "Description", description, std::string());
    entry.hasDescription = description.substr(0, kDescriptionLimit) != kNoDescription21;
    if (entry.hasDescription)
        entry.description = TextFromFile(description, kDescriptionLimit);
    m_ini->GetBool(section, "ColorDecimation", entry.colorDecimation, false);
    number("StreamRegionLeft", entry.regionLeft);
    number("StreamRegionTop", entry.regionTop);
    number("StreamRegionRight", entry.regionRight);
    number("StreamRegionBottom", entry.regionBottom);
    return true;
}

bool LayoutReader::NextLineRecord(LayoutWindowEntry& entry)
{
    const int count = m_form == LayoutForm::V20 ? kIntegers20 : m_form == LayoutForm::V21 ? kIntegers21 : kIntegers21b;
    std::int32_t ip = 0;
    std::int32_t* const fields[kIntegers21b] = {
        &entry.streamId,
        &entry.xPos,
        &entry.yPos,
        &entry.width,
        &entry.height,
        &entry.border,
        &entry.decimation,
        &entry.prescaleX,
        &entry.prescaleY,
        &entry.brightness,
        &entry.contrast,
        &entry.saturation,
        &entry.hue,
        &entry.cropLeft,
        &entry.cropTop,
        &entry.cropRight,
        &entry.cropBottom,
        &entry.inputPllRate,
        &entry.phaseAdjust,
        &entry.captureOffsetX,
        &entry.captureOffsetY,
        &entry.filtering,
        &ip,
        &entry.port,
        &entry.cameraType,
        &entry.protocol,
        &entry.decoder,
        &entry.channel,
    };
    for (int i = 0; i < count; ++i)
        if (!m_source->ReadInt(*fields[i]))
            return false;
    entry.ipAddress = AddressBytes(static_cast<std::uint32_t>(ip));
    entry.cameraWindow = ip != 0;

    int first = m_source->Get();
    while (IsBlank(first))
        first = m_source->Get();
    bool ended = false;
    const std::string line = m_source->ReadLine(first, kLineLimit, &ended);
    const char* none = m_form == LayoutForm::V20 ? kNoDescription20 : kNoDescription21;
    entry.hasDescription = line != none;
    if (entry.hasDescription)
        entry.description = TextFromFile(line, kDescriptionLimit, !ended && line.size() + 1 > kLineLimit);
    return true;
}

bool LayoutReader::NextHeaderless(LayoutWindowEntry& entry)
{
    std::int32_t* const fields[kHeaderlessIntegers] = {
        &entry.streamId, &entry.xPos,       &entry.yPos,      &entry.width,     &entry.height,
        &entry.border,   &entry.decimation, &entry.prescaleX, &entry.prescaleY,
    };
    for (std::int32_t* field : fields)
        if (!m_source->ReadInt(*field))
            return false;
    return true;
}

std::string FormatLayout(const std::vector<LayoutWindowEntry>& windows)
{
    std::string out;
    auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    auto number = [&line](const char* key, std::int32_t value) { line(key, std::to_string(value)); };

    out += kHeader21c;
    out += "\n\n[General]\n";
    number("WindowCount", static_cast<std::int32_t>(windows.size()));
    out += '\n';
    int k = 0;
    for (const LayoutWindowEntry& w : windows) {
        out += "[Window" + std::to_string(++k) + "]\n";
        number("StreamID", w.streamId);
        number("xPos", w.xPos);
        number("yPos", w.yPos);
        number("Width", w.width);
        number("Height", w.height);
        number("Border", w.border);
        number("Decimation", w.decimation);
        number("PrescaleX", w.prescaleX);
        number("PrescaleY", w.prescaleY);
        number("Brightness", w.brightness);
        number("Contrast", w.contrast);
        number("Saturation", w.saturation);
        number("Hue", w.hue);
        number("CropLeft", w.cropLeft);
        number("CropTop", w.cropTop);
        number("CropRight", w.cropRight);
        number("CropBottom", w.cropBottom);
        number("InputPllRate", w.inputPllRate);
        number("PhaseAdjust", w.phaseAdjust);
        number("CaptureOffsetX", w.captureOffsetX);
        number("CaptureOffsetY", w.captureOffsetY);
        number("Filtering", w.filtering);
        number("Rotation", w.rotation);
        line("IPAddress", std::to_string(w.ipAddress[0]) + "." + std::to_string(w.ipAddress[1]) + "." +
                              std::to_string(w.ipAddress[2]) + "." + std::to_string(w.ipAddress[3]));
        line("UserName", TextForLine(w.userName));
        line("Pwd", std::string());  // a layout never holds a camera password
        number("Port", w.port);
        number("CameraType", w.cameraType);
        number("Protocol", w.protocol);
        number("Decoder", w.decoder);
        number("Channel", w.channel);
        line("RTSP", TextForLine(w.rtsp));
        const std::string description = TextForLine(w.description);
        line("Description", description.empty() ? std::string(kNoDescription21) : description);
        number("ColorDecimation", w.colorDecimation ? 1 : 0);
        number("StreamRegionLeft", w.regionLeft);
        number("StreamRegionTop", w.regionTop);
        number("StreamRegionRight", w.regionRight);
        number("StreamRegionBottom", w.regionBottom);
        out += "\n\n";
    }
    return out;
}

bool WriteLayoutFile(const std::string& path, const std::vector<LayoutWindowEntry>& windows)
{
    // Written whole under a temporary name and renamed over the path: a crash
    // or a full disk part way leaves whatever was there before. Only a regular
    // file is replaced (a FIFO or a folder at the path is refused).
    ReplacingFile file(path);
    return file.Write(FormatLayout(windows)) && file.Commit();
}
