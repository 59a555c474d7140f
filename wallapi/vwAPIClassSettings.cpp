// An input's picture settings, the record re-reads and the merge of the
// library's changed-stream reports.
#include <cstring>
#include <vector>

#include "FixedText.h"
#include "LibraryTables.h"
#include "VwApiLoader.h"
#include "VwCodeTables.h"
#include "platform/Event.h"
#include "vwAPIClass.h"

namespace {

// The program's part of a record: offsets 32 to 91 and 96 to 111.
struct ApplicationPart {
    // Keeps each input's StreamRecord in m_streams and its side state in m_streamStates, both
    // guarded by the recursive m_lock, and moves records between them and the library. Most
    // setters hand a lambda to ChangeRecord with Send::Never or Send::WhenWindows, and a few lock
    // and send directly. RefreshStream and MergeChangedStream both take the library's fresh record
    // but keep the program's own settings. ApplicationPart holds 60 raw bytes from offset 32 plus
    // the output bounds for this purpose. OnNewStreams feeds each changed-stream report through
    // the merge, counts source changes, and then signals m_streamsChanged.
    std::uint8_t settingsToCrop[92 - 32];
    // Copied by member, not by offset, so bytes 92 to 95, between the two kept parts, come from
    // the library.
    RECT outputBounds;
};

ApplicationPart KeepApplicationPart(const StreamRecord& record)
{
    ApplicationPart part;
    // Raw bytes taken by offset, which relies on the record's layout: 60 bytes, offsets 32 through
    // 91.
    std::memcpy(part.settingsToCrop, reinterpret_cast<const std::uint8_t*>(&record) + 32, sizeof part.settingsToCrop);
    part.outputBounds = record.outputBounds;
    return part;
}

void RestoreApplicationPart(StreamRecord& record, const ApplicationPart& part)
{
    // The same 60 bytes are written back over whatever the library returned there.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 32, part.settingsToCrop, sizeof part.settingsToCrop);
    record.outputBounds = part.outputBounds;
}

}  // namespace

// Puts a record's picture fields at defaults: 50 for brightness, contrast and saturation, hue 0,
// every color marked valid, and no prescale or decimation. The settings word is left as it is.
void SetDefaultPicture(StreamRecord& record)
{
    record.filtering = 0x1000000;  // FILTERING_BOB
    record.colorValid = COLOR_VALID_ALL;
    record.brightness = 50;
    record.contrast = 50;
    record.saturation = 50;
    record.hue = 0;
    record.prescaleWidth = 0;
    record.prescaleHeight = 0;
    record.decimation = 0;
}

void vwAPIClass::SendRecord(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Indexes m_streams unchecked; ApplyStream, RefreshStream, ResetStreamSettings and SetPrescale
    // check the index before reaching it.
    g_vwFunctions.SetStream(m_streams[index].id, &m_streams[index]);
}

void vwAPIClass::SendWhenWindows(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Sends only while windows show the input; otherwise the change stays in the stored record.
    if (m_streamStates[index].windows)
        SendRecord(index);
}

StreamRecord vwAPIClass::GetStreamRecord(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    StreamRecord copy;
    // Zeroed so an invalid index returns an all-zero record; e.g. GetRotation of an invalid index
    // sees settings 0 and answers ROTATION_NONE.
    std::memset(&copy, 0, sizeof copy);
    if (ValidIndex(index))
        copy = m_streams[index];
    return copy;
}

std::int32_t vwAPIClass::StreamId(int index) const
{
    // No index check here; the calibration and camera methods call ValidIndex first.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_streams[index].id;
}

bool vwAPIClass::IsStreamReady(int index) const
{
    return ValidIndex(index) && IsReadyStatus(GetStreamRecord(index).status);
}

int vwAPIClass::GetStream(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return 0;
    // The library fills a copy that starts as the stored record. The copy is stored whole whatever
    // the library answered, and then the connection type is read again.
    StreamRecord record = m_streams[index];
    int result = g_vwFunctions.GetStream(record.id, &record);
    m_streams[index] = record;
    QueryConnectionType(index);
    return result;
}

void vwAPIClass::ApplyStream(int index)
{
    if (ValidIndex(index))
        SendRecord(index);
}

void vwAPIClass::RefreshStream(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return;
    StreamRecord& record = m_streams[index];
    // The library's view of the source, the program's settings kept.
    ApplicationPart kept = KeepApplicationPart(record);
    // fresh starts as a copy, so fields the library leaves unwritten keep their stored values.
    StreamRecord fresh = record;
    g_vwFunctions.GetStream(record.id, &fresh);
    RestoreApplicationPart(fresh, kept);
    record = fresh;
    // A static desktop has no output bounds.
    DesktopMode mode = GetDesktopMode();
    // Cleared after the application part is restored, so the restored bounds stay stored but their
    // setting bit is off.
    if (mode == DESKTOP_STATIC || mode == DESKTOP_STATIC_XY)
        record.settings &= ~SETTING_OUTPUT_BOUNDS;
    // Sent back while windows show the input; without windows its stream is closed.
    if (m_streamStates[index].windows)
        SendRecord(index);
    else
        g_vwFunctions.CloseStream(record.id);
}

void vwAPIClass::RefreshAllStreams()
{
    // Each refresh takes and releases the lock on its own, so the inputs are not refreshed as one
    // step.
    for (std::uint32_t i = 0; i < m_streamCount; ++i)
        RefreshStream(static_cast<int>(i));
}

void vwAPIClass::OnNewStreams()
{
    // How many inputs changed, then their records.
    std::uint32_t count = g_vwFunctions.QueryNewStreams(nullptr);
    // Nothing changed: no merge and no event.
    if (count == 0)
        return;
    std::vector<StreamRecord> records;
    // The fill answers success or failure; the records are the count asked for.
    if (SizeTable(records, count) && g_vwFunctions.QueryNewStreams(records.data()) != 0) {
        // Each report goes into the inputs of its id, whose connection type is read again.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // An id matching no input makes the merge return 0xFFFFFFFF, which fails the bound check,
        // so that report only updates nothing.
        for (std::uint32_t r = 0; r < count; ++r) {
            std::uint32_t index = MergeChangedStream(records[r]);
            if (index < m_streamCount) {
                QueryConnectionType(static_cast<int>(index));
                // The count rises once per report, and only for the first matching input, which is
                // what GetSourceChangeCount reads.
                ++m_streamStates[index].sourceChanges;
            }
        }
    }
    // The streams-changed thread tells the main window.
    if (m_streamsChanged)
        SetEvent(m_streamsChanged);
}

// Copies the program-owned fields of each input with the reported id into the report and stores
// the result. It returns the first such index, or 0xFFFFFFFF when none matches; the report itself
// is changed in place.
std::uint32_t vwAPIClass::MergeChangedStream(StreamRecord& reported)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The sentinel stays only when no input has the reported id.
    std::uint32_t first = 0xFFFFFFFFu;
    for (std::uint32_t i = 0; i < m_streamCount; ++i) {
        StreamRecord& current = m_streams[i];
        if (current.id != reported.id)
            continue;
        // The program's part of the record stays.
        reported.settings = current.settings;
        // A prescale larger than the new source is carried over; a smaller one is the library's.
        if (static_cast<std::uint32_t>(reported.width) <= static_cast<std::uint32_t>(current.prescaleWidth))
            reported.prescaleWidth = current.prescaleWidth;
        // Compared unsigned, as for width: a stored prescale height of 768 survives a source 600
        // high but not one 1024 high, and a negative reported height reads as a very large value.
        if (static_cast<std::uint32_t>(reported.height) <= static_cast<std::uint32_t>(current.prescaleHeight))
            reported.prescaleHeight = current.prescaleHeight;
        reported.decimation = current.decimation;
        reported.filtering = current.filtering;
        reported.colorValid = current.colorValid;
        reported.brightness = current.brightness;
        reported.contrast = current.contrast;
        reported.hue = current.hue;
        reported.saturation = current.saturation;
        reported.reserved3 = current.reserved3;
        reported.crop = current.crop;
        reported.outputBounds = current.outputBounds;
        // A ready input that windows show gets the merged record at once.
        if (IsReadyStatus(reported.status) && m_streamStates[i].windows)
            g_vwFunctions.SetStream(reported.id, &reported);
        // Stored after the optional send, so m_streams holds the merged record whether or not it
        // was sent.
        current = reported;
        // Later inputs with the same id are merged too, but only the first index is returned.
        if (first == 0xFFFFFFFFu)
            first = i;
    }
    return first;
}

bool vwAPIClass::QueryConnectionType(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return false;
    // Writes straight into the input's state field; the result is true only when the library
    // answers 1.
    return g_vwFunctions.GetStreamAttribute(m_streams[index].id, STREAM_ATTRIBUTE_CONNECTION,
                                            &m_streamStates[index].connectionType) == 1;
}

bool vwAPIClass::QueryAttribute24(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return false;
    return g_vwFunctions.GetStreamAttribute(m_streams[index].id, STREAM_ATTRIBUTE_24,
                                            &m_streamStates[index].attribute24) == 1;
}

bool vwAPIClass::GetConnectionType(int index, std::int32_t* value) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index) || !value)
        return false;
    *value = m_streamStates[index].connectionType;
    return true;
}

bool vwAPIClass::GetSourceChangeCount(int index, std::int32_t* value) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index) || !value)
        return false;
    *value = m_streamStates[index].sourceChanges;
    return true;
}

const char* vwAPIClass::GetStreamDescription(int index) const
{
    if (!ValidIndex(index))
        return nullptr;
    // Returned without the lock as a pointer into stored text that SetStreamDescription can
    // overwrite later.
    return m_streamStates[index].description;
}

bool vwAPIClass::SetStreamDescription(int index, const char* text)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return false;
    // Copied within kDescriptionSize, and a null text is treated as empty.
    CopyFixedText(m_streamStates[index].description, kDescriptionSize, text ? text : "");
    return true;
}

namespace {

// Sets or clears every bit in bits and leaves the others untouched.
void SetBits(std::uint32_t& word, std::uint32_t bits, bool on)
{
    if (on)
        word |= bits;
    else
        word &= ~bits;
}

// Both values stored; a prescale bit is set only for a value that is not 0.
void StorePrescale(StreamRecord& record, std::int32_t width, std::int32_t height)
{
    record.prescaleWidth = width;
    record.prescaleHeight = height;
    SetBits(record.settings, SETTING_PRESCALE_X, width != 0);
    SetBits(record.settings, SETTING_PRESCALE_Y, height != 0);
}

void StoreDecimation(StreamRecord& record, std::int32_t rate)
{
    record.decimation = rate;
    // A rate of 0 clears the decimation bit but is still stored.
    SetBits(record.settings, SETTING_DECIMATION, rate != 0);
}

// A real size stored truncated, kept within the int32 range.
std::int32_t TruncatedSize(double value)
{
    // NaN fails every comparison, so it lands here and gives 0; values at or below -2147483648
    // give INT32_MIN.
    if (!(value > -2147483648.0))  // also NaN
        return value != value ? 0 : INT32_MIN;
    // E.g. 3e9 gives INT32_MAX, while 1023.9 truncates toward zero to 1023 and -5.7 to -5.
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void vwAPIClass::SetCrop(int index, int left, int top, int right, int bottom)
{
    ChangeRecord(index, Send::Never, [&](StreamRecord& record) {
        record.crop = RECT{left, top, right, bottom};
        // The crop bit follows the rectangle: IsRectEmpty is true when right is not past left or
        // bottom is not below top, which clears the bit, though the values are still stored.
        SetBits(record.settings, SETTING_CROP, !IsRectEmpty(&record.crop));
    });
}

void vwAPIClass::SetFiltering(int index, int filtering)
{
    std::uint32_t word = 0;
    // A value that FilteringWord cannot map leaves the record untouched.
    if (FilteringWord(filtering, word))
        ChangeRecord(index, Send::Never, [word](StreamRecord& record) { record.filtering = word; });
}

void vwAPIClass::SetBrightness(int index, std::int32_t value)
{
    ChangeRecord(index, Send::Never, [value](StreamRecord& record) {
        record.brightness = value;
        // Each color setter marks only its own color as valid, and other colors keep their flags.
        record.colorValid |= COLOR_VALID_BRIGHTNESS;
    });
}

void vwAPIClass::SetContrast(int index, std::int32_t value)
{
    ChangeRecord(index, Send::Never, [value](StreamRecord& record) {
        record.contrast = value;
        record.colorValid |= COLOR_VALID_CONTRAST;
    });
}

void vwAPIClass::SetSaturation(int index, std::int32_t value)
{
    ChangeRecord(index, Send::Never, [value](StreamRecord& record) {
        record.saturation = value;
        record.colorValid |= COLOR_VALID_SATURATION;
    });
}

void vwAPIClass::SetHue(int index, std::int32_t value)
{
    ChangeRecord(index, Send::Never, [value](StreamRecord& record) {
        record.hue = value;
        record.colorValid |= COLOR_VALID_HUE;
    });
}

void vwAPIClass::SetRotation(int index, int rotation)
{
    ChangeRecord(index, Send::Never, [rotation](StreamRecord& record) {
        // Every rotation bit is cleared first, so any value other than the three rotations leaves
        // no rotation set.
        record.settings &= ~SETTING_ROTATE_MASK;
        if (rotation == ROTATION_90)
            record.settings |= SETTING_ROTATE_90;
        else if (rotation == ROTATION_180)
            record.settings |= SETTING_ROTATE_180;
        else if (rotation == ROTATION_270)
            record.settings |= SETTING_ROTATE_270;
    });
}

void vwAPIClass::SetColorDecimation(int index, bool on)
{
    ChangeRecord(index, Send::Never,
                 [on](StreamRecord& record) { SetBits(record.settings, SETTING_COLOR_DECIMATION, on); });
}

void vwAPIClass::SetStreamVisible(int index, bool visible)
{
    // The stored bit means hidden, so it is the inverse of visible.
    ChangeRecord(index, Send::Never,
                 [visible](StreamRecord& record) { SetBits(record.settings, SETTING_HIDDEN, !visible); });
}

void vwAPIClass::SetPrescaleNoApply(int index, std::int32_t width, std::int32_t height)
{
    ChangeRecord(index, Send::Never, [&](StreamRecord& record) { StorePrescale(record, width, height); });
}

void vwAPIClass::SetPrescale(int index, std::int32_t width, std::int32_t height)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!ValidIndex(index))
        return;
    StreamRecord& record = m_streams[index];
    // E.g. a 1920x1080 source asked for 1920x1080 is stored but not sent, while 1280x720 is sent
    // when windows show the input.
    StorePrescale(record, width, height);
    // The source size needs no scaling: nothing to tell the library.
    if (width != record.width || height != record.height)
        SendWhenWindows(index);
}

void vwAPIClass::SetPrescaleX(int index, double width)
{
    ChangeRecord(index, Send::WhenWindows, [width](StreamRecord& record) {
        // Unlike StorePrescale, the bit is set even for a size of 0.
        record.settings |= SETTING_PRESCALE_X;
        record.prescaleWidth = TruncatedSize(width);
    });
}

void vwAPIClass::SetPrescaleY(int index, double height)
{
    ChangeRecord(index, Send::WhenWindows, [height](StreamRecord& record) {
        record.settings |= SETTING_PRESCALE_Y;
        record.prescaleHeight = TruncatedSize(height);
    });
}

void vwAPIClass::ClearPrescale(int index)
{
    // Only the bits that apply prescaling are cleared; the stored sizes stay.
    ChangeRecord(index, Send::WhenWindows, [](StreamRecord& record) { record.settings &= ~SETTING_PRESCALE_MASK; });
}

void vwAPIClass::ClearPrescaleX(int index)
{
    ChangeRecord(index, Send::WhenWindows, [](StreamRecord& record) { record.settings &= ~SETTING_PRESCALE_X; });
}

void vwAPIClass::ClearPrescaleY(int index)
{
    ChangeRecord(index, Send::WhenWindows, [](StreamRecord& record) { record.settings &= ~SETTING_PRESCALE_Y; });
}

void vwAPIClass::SetDecimationNoApply(int index, std::int32_t rate)
{
    ChangeRecord(index, Send::Never, [rate](StreamRecord& record) { StoreDecimation(record, rate); });
}

void vwAPIClass::SetDecimation(int index, std::int32_t rate)
{
    ChangeRecord(index, Send::WhenWindows, [rate](StreamRecord& record) { StoreDecimation(record, rate); });
}

void vwAPIClass::ClearDecimation(int index)
{
    ChangeRecord(index, Send::WhenWindows, [](StreamRecord& record) { record.settings &= ~SETTING_DECIMATION; });
}

void vwAPIClass::ResetStreamSettings(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Nothing happens unless windows show the input; then every settings bit is cleared, picture
    // defaults are set and the record is sent.
    if (!ValidIndex(index) || !m_streamStates[index].windows)
        return;
    m_streams[index].settings = 0;
    SetDefaultPicture(m_streams[index]);
    SendRecord(index);
}

bool vwAPIClass::GetColorDecimation(int index) const
{
    return (GetStreamRecord(index).settings & SETTING_COLOR_DECIMATION) != 0;
}

StreamFiltering vwAPIClass::GetFiltering(int index) const
{
    return FilteringFromWord(GetStreamRecord(index).filtering);
}

StreamRotation vwAPIClass::GetRotation(int index) const
{
    std::uint32_t settings = GetStreamRecord(index).settings;
    // Bits are tested as 90, 180 and 270 in that order, so if several are set, the first one found
    // wins.
    if (settings & SETTING_ROTATE_90)
        return ROTATION_90;
    if (settings & SETTING_ROTATE_180)
        return ROTATION_180;
    if (settings & SETTING_ROTATE_270)
        return ROTATION_270;
    return ROTATION_NONE;
}

// Read from the status the library last reported, not from what SetAutoDetection sent.
bool vwAPIClass::GetAutoDetection(int index) const { return (GetStreamRecord(index).status & STATUS_AUTO_DETECT) != 0; }
