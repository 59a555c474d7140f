#pragma once
// Layout files: the saved set of stream windows. One form is written (2.1c, an
// INI file); five are read, told apart by the first line. Texts are bytes in the
// file and UTF-8 in the program; a text that is not UTF-8 is read as Latin-1.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KsvUtil {
class BasicIniFile;
}

// The values of one saved window. The input, place, size, border and source
// region belong to the window; the others to its input, so two windows of one
// input carry the same.
struct LayoutWindowEntry {
    std::int32_t streamId = 0;  // the input index
    std::int32_t xPos = 0;      // outer rectangle, desktop coordinates
    std::int32_t yPos = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t border = 0;  // 1 = shown without its border
    std::int32_t decimation = 0;
    std::int32_t prescaleX = 0;
    std::int32_t prescaleY = 0;
    std::int32_t brightness = 0;
    std::int32_t contrast = 0;
    std::int32_t saturation = 0;
    std::int32_t hue = 0;
    std::int32_t cropLeft = 0;
    std::int32_t cropTop = 0;
    std::int32_t cropRight = 0;
    std::int32_t cropBottom = 0;
    std::int32_t inputPllRate = 0;
    std::int32_t phaseAdjust = 0;
    std::int32_t captureOffsetX = 0;
    std::int32_t captureOffsetY = 0;
    std::int32_t filtering = 0;
    std::int32_t rotation = 0;
    std::array<std::uint8_t, 4> ipAddress{};  // first address byte first
    std::string userName;
    std::int32_t port = 0;
    std::int32_t cameraType = 0;
    std::int32_t protocol = 0;
    std::int32_t decoder = 0;
    std::int32_t channel = 0;
    std::string rtsp;
    std::string description;  // empty when the window has no description
    bool colorDecimation = false;
    std::int32_t regionLeft = 0;  // source region; all 0 = the whole input
    std::int32_t regionTop = 0;
    std::int32_t regionRight = 0;
    std::int32_t regionBottom = 0;

    // Set by the readers: the window shows an IP camera (a non-zero or
    // unreadable IPAddress, or in 2.1c a non-empty RTSP).
    bool cameraWindow = false;
    // Set by the readers: the file gave a description text, not the form's
    // no-description text (header-less files never give one). A given text may
    // be empty.
    bool hasDescription = false;
};

enum class LayoutForm { Headerless, V20, V21, V21b, V21c };

// What the writer puts in Description for an input without description, and
// what the 2.1, 2.1b and 2.1c readers take as no description.
extern const char kNoDescription21[];
// The same for 2.0 files.
extern const char kNoDescription20[];

// Delivers the windows of a layout file one by one, in file order. A path that
// cannot be opened, or that is not a regular file, delivers none.
class LayoutReader {
public:
    explicit LayoutReader(const std::string& path);
    ~LayoutReader();
    LayoutReader(const LayoutReader&) = delete;
    LayoutReader& operator=(const LayoutReader&) = delete;

    bool IsOpen() const;
    LayoutForm Form() const;
    // Fills entry (from zeros and empty texts) with the next window; false once
    // no window remains, or at the first damaged record of a line form.
    bool Next(LayoutWindowEntry& entry);

private:
    class LineSource;
    bool NextIni(LayoutWindowEntry& entry);
    // The integers of a line-form record or a header-less group.
    bool NextIntegers(LayoutWindowEntry& entry);
    bool NextLineRecord(LayoutWindowEntry& entry);

    LayoutForm m_form = LayoutForm::Headerless;
    std::unique_ptr<LineSource> m_source;          // line and header-less forms
    std::unique_ptr<KsvUtil::BasicIniFile> m_ini;  // 2.1c
    std::vector<std::string> m_sections;           // 2.1c: the window sections to read, in order
    std::size_t m_nextSection = 0;
    bool m_done = false;
};

// The bytes of a 2.1c file holding these windows in this order.
std::string FormatLayout(const std::vector<LayoutWindowEntry>& windows);

// Writes FormatLayout(windows) as the file at path, creating or replacing it
// only once it is written whole and flushed (a new file gets 0666 less the
// umask, a replaced one keeps its permissions). false on any failure, and
// then the path holds what it held before and no temporary file is left;
// error (when given) gets the system's error number of the failure.
bool WriteLayoutFile(const std::string& path, const std::vector<LayoutWindowEntry>& windows, int* error = nullptr);
