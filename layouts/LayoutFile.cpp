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
constexpr std::size_t kDescriptionLimit = 99;
constexpr std::size_t kUserNameLimit = 99;
constexpr std::size_t kRtspLimit = 254;
constexpr std::size_t kAddressLimit = 15;

// The line forms and the header-less form, as bits of a set.
enum LineFormBits : unsigned {
    kHeaderlessBit = 1,
    kV20Bit = 2,
    kV21Bit = 4,
    kV21bBit = 8,
};
constexpr unsigned kFrom20 = kV20Bit | kV21Bit | kV21bBit;
constexpr unsigned kEveryLineForm = kHeaderlessBit | kFrom20;
constexpr unsigned kFrom21 = kV21Bit | kV21bBit;

// How a value is written as a 2.1c key and read back.
enum class FieldKind {
    Number,       // an integer member
    Address,      // ipAddress: dotted in 2.1c, one integer in the line forms; non-zero marks a camera
    Text,         // a text member, bounded on reading
    CameraText,   // the same, and non-empty marks a camera
    Password,     // written empty, never read
    Description,  // the form's no-description text when empty
    Flag,         // a bool member written 1 or 0
};

// One value of a saved window: its 2.1c key, where the entry keeps it, and
// the line forms whose records carry it as one of their integers. The order
// is the order of the 2.1c keys and of a record's integers alike.
struct LayoutField {
    const char* key;
    FieldKind kind;
    unsigned lineForms;
    std::int32_t LayoutWindowEntry::*number;
    std::string LayoutWindowEntry::*text;
    std::size_t limit;  // texts: the bytes kept on reading
    bool LayoutWindowEntry::*flag;
};

constexpr LayoutField Number(const char* key, std::int32_t LayoutWindowEntry::*member, unsigned lineForms = 0)
{
    return {key, FieldKind::Number, lineForms, member, nullptr, 0, nullptr};
}
constexpr LayoutField Text(const char* key, FieldKind kind, std::string LayoutWindowEntry::*member, std::size_t limit)
{
    return {key, kind, 0, nullptr, member, limit, nullptr};
}
// Address, password and description: their kind says how they are read and written.
constexpr LayoutField Special(const char* key, FieldKind kind, unsigned lineForms = 0)
{
    return {key, kind, lineForms, nullptr, nullptr, 0, nullptr};
}
constexpr LayoutField Flag(const char* key, bool LayoutWindowEntry::*member)
{
    return {key, FieldKind::Flag, 0, nullptr, nullptr, 0, member};
}

using E = LayoutWindowEntry;
constexpr LayoutField kFields[] = {
    Number("StreamID", &E::streamId, kEveryLineForm),
    Number("xPos", &E::xPos, kEveryLineForm),
    Number("yPos", &E::yPos, kEveryLineForm),
    Number("Width", &E::width, kEveryLineForm),
    Number("Height", &E::height, kEveryLineForm),
    Number("Border", &E::border, kEveryLineForm),
    Number("Decimation", &E::decimation, kEveryLineForm),
    Number("PrescaleX", &E::prescaleX, kEveryLineForm),
    Number("PrescaleY", &E::prescaleY, kEveryLineForm),
    Number("Brightness", &E::brightness, kFrom20),
    Number("Contrast", &E::contrast, kFrom20),
    Number("Saturation", &E::saturation, kFrom20),
    Number("Hue", &E::hue, kFrom20),
    Number("CropLeft", &E::cropLeft, kFrom20),
    Number("CropTop", &E::cropTop, kFrom20),
    Number("CropRight", &E::cropRight, kFrom20),
    Number("CropBottom", &E::cropBottom, kFrom20),
    Number("InputPllRate", &E::inputPllRate, kFrom20),
    Number("PhaseAdjust", &E::phaseAdjust, kFrom20),
    Number("CaptureOffsetX", &E::captureOffsetX, kFrom20),
    Number("CaptureOffsetY", &E::captureOffsetY, kFrom20),
    Number("Filtering", &E::filtering, kFrom20),
    Number("Rotation", &E::rotation),
    Special("IPAddress", FieldKind::Address, kFrom21),
    Text("UserName", FieldKind::Text, &E::userName, kUserNameLimit),
    Special("Pwd", FieldKind::Password),
    Number("Port", &E::port, kFrom21),
    Number("CameraType", &E::cameraType, kFrom21),
    Number("Protocol", &E::protocol, kFrom21),
    Number("Decoder", &E::decoder, kFrom21),
    Number("Channel", &E::channel, kV21bBit),
    Text("RTSP", FieldKind::CameraText, &E::rtsp, kRtspLimit),
    Special("Description", FieldKind::Description),
    Flag("ColorDecimation", &E::colorDecimation),
    Number("StreamRegionLeft", &E::regionLeft),
    Number("StreamRegionTop", &E::regionTop),
    Number("StreamRegionRight", &E::regionRight),
    Number("StreamRegionBottom", &E::regionBottom),
};

constexpr std::size_t IntegersOf(unsigned form)
{
    std::size_t count = 0;
    for (const LayoutField& field : kFields)
        count += (field.lineForms & form) != 0 ? 1 : 0;
    return count;
}
static_assert(sizeof kFields / sizeof kFields[0] == 38, "a window has 38 keys");
static_assert(IntegersOf(kHeaderlessBit) == 9 && IntegersOf(kV20Bit) == 22 && IntegersOf(kV21Bit) == 27 &&
                  IntegersOf(kV21bBit) == 28,
              "the integers of a record of each line form");

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::array<std::uint8_t, 4> AddressBytes(std::uint32_t firstByteLowest)
{
    return {static_cast<std::uint8_t>(firstByteLowest), static_cast<std::uint8_t>(firstByteLowest >> 8),
            static_cast<std::uint8_t>(firstByteLowest >> 16), static_cast<std::uint8_t>(firstByteLowest >> 24)};
}

// The bit of a line form or of the header-less form; none for 2.1c.
unsigned LineFormBit(LayoutForm form)
{
    switch (form) {
    case LayoutForm::Headerless: return kHeaderlessBit;
    case LayoutForm::V20: return kV20Bit;
    case LayoutForm::V21: return kV21Bit;
    case LayoutForm::V21b: return kV21bBit;
    case LayoutForm::V21c: break;
    }
    return 0;
}

// IPAddress of a 2.1c window: empty or missing is no camera; an address that
// does not parse still marks a camera window.
void ReadIniAddress(const KsvUtil::BasicIniFile& ini, const std::string& section, LayoutWindowEntry& entry)
{
    std::string address;
    ini.GetString(section, "IPAddress", address, std::string());
    address = address.substr(0, kAddressLimit);
    if (address.empty())
        return;
    in_addr parsed{};
    if (!inet_aton(address.c_str(), &parsed))
        parsed.s_addr = INADDR_NONE;
    std::memcpy(entry.ipAddress.data(), &parsed.s_addr, entry.ipAddress.size());  // first byte first
    if (parsed.s_addr != 0)
        entry.cameraWindow = true;
}

// Reads the key of one field of a 2.1c window section into the entry.
void ReadIniField(const KsvUtil::BasicIniFile& ini, const std::string& section, const LayoutField& field,
                  LayoutWindowEntry& entry)
{
    std::string value;
    switch (field.kind) {
    case FieldKind::Number: ini.GetInt(section, field.key, entry.*field.number, 0); break;
    case FieldKind::Address: ReadIniAddress(ini, section, entry); break;
    case FieldKind::Text:
    case FieldKind::CameraText:
        ini.GetString(section, field.key, value, std::string());
        entry.*field.text = TextFromFile(value, field.limit);
        if (field.kind == FieldKind::CameraText && !(entry.*field.text).empty())
            entry.cameraWindow = true;
        break;
    case FieldKind::Password: break;  // read past: a layout never gives a password
    case FieldKind::Description:
        ini.GetString(section, field.key, value, std::string());
        entry.hasDescription = value.substr(0, kDescriptionLimit) != kNoDescription21;
        if (entry.hasDescription)
            entry.description = TextFromFile(value, kDescriptionLimit);
        break;
    case FieldKind::Flag: ini.GetBool(section, field.key, entry.*field.flag, false); break;
    }
}

// The value of one field as its 2.1c key line holds it.
std::string FileValue(const LayoutField& field, const LayoutWindowEntry& w)
{
    switch (field.kind) {
    case FieldKind::Number: return std::to_string(w.*field.number);
    case FieldKind::Address:
        return std::to_string(w.ipAddress[0]) + "." + std::to_string(w.ipAddress[1]) + "." +
               std::to_string(w.ipAddress[2]) + "." + std::to_string(w.ipAddress[3]);
    case FieldKind::Text:
    case FieldKind::CameraText: return TextForLine(w.*field.text);
    case FieldKind::Password: break;  // a layout never holds a camera password
    case FieldKind::Description: {
        const std::string description = TextForLine(w.description);
        return description.empty() ? std::string(kNoDescription21) : description;
    }
    case FieldKind::Flag: return w.*field.flag ? "1" : "0";
    }
    return std::string();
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
    case LayoutForm::Headerless: got = NextIntegers(entry); break;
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
    for (const LayoutField& field : kFields)
        ReadIniField(*m_ini, section, field, entry);
    return true;
}

bool LayoutReader::NextIntegers(LayoutWindowEntry& entry)
{
    const unsigned form = LineFormBit(m_form);
    for (const LayoutField& field : kFields) {
        if ((field.lineForms & form) == 0)
            continue;
        if (field.kind != FieldKind::Address) {
            if (!m_source->ReadInt(entry.*field.number))
                return false;
            continue;
        }
        // The address as one integer, first byte lowest.
        std::int32_t ip = 0;
        if (!m_source->ReadInt(ip))
            return false;
        entry.ipAddress = AddressBytes(static_cast<std::uint32_t>(ip));
        entry.cameraWindow = ip != 0;
    }
    return true;
}

bool LayoutReader::NextLineRecord(LayoutWindowEntry& entry)
{
    if (!NextIntegers(entry))
        return false;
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

std::string FormatLayout(const std::vector<LayoutWindowEntry>& windows)
{
    std::string out = std::string(kHeader21c) +
                      "\n\n[General]\nWindowCount=" + std::to_string(static_cast<std::int32_t>(windows.size())) +
                      "\n\n";
    int k = 0;
    for (const LayoutWindowEntry& w : windows) {
        out += "[Window" + std::to_string(++k) + "]\n";
        for (const LayoutField& field : kFields)
            out += std::string(field.key) + '=' + FileValue(field, w) + '\n';
        out += "\n\n";
    }
    return out;
}

bool WriteLayoutFile(const std::string& path, const std::vector<LayoutWindowEntry>& windows, int* error)
{
    // Written whole under a temporary name and renamed over the path: a crash
    // or a full disk part way leaves whatever was there before. Only a regular
    // file is replaced (a FIFO or a folder at the path is refused).
    ReplacingFile file(path);
    const bool written = file.Write(FormatLayout(windows)) && file.Commit();
    if (error)
        *error = written ? 0 : file.Error();
    return written;
}
