// Entry points of the streams: listing, changed-stream reports, open and
// close, records, frame counters.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Call.h"
#include "EntryPoints.h"
#include "FillRecords.h"
#include "RecordFields.h"
#include "platform/Event.h"
#include "wallapi/VwCodes.h"

namespace {

// Record copies in the order of wall.inputs, so the program's array follows the config order of
// the inputs.
std::vector<StreamRecord> Records(const Wall& wall)
{
    std::vector<StreamRecord> records;
    for (const InputState& s : wall.inputs)
        records.push_back(s.record);
    return records;
}

// The program's part of a record (settings to crop, and the output bounds) and
// its flags; the source's interlace bit stays the library's.
void StoreProgramPart(StreamRecord& stored, const StreamRecord& sent)
{
    // These are the bytes from settings up to, but not including, reserved4. Fields before
    // settings, and from reserved4 on, keep their stored values, except outputBounds and flags,
    // which are set next.
    const std::size_t first = offsetof(StreamRecord, settings);
    const std::size_t last = offsetof(StreamRecord, reserved4);
    std::memcpy(reinterpret_cast<char*>(&stored) + first, reinterpret_cast<const char*>(&sent) + first, last - first);
    stored.outputBounds = sent.outputBounds;
    // Every bit comes from the program except the interlace bit. For example, stored interlaced
    // and sent 0 gives STREAM_INTERLACED alone.
    stored.flags = (sent.flags & ~STREAM_INTERLACED) | (stored.flags & STREAM_INTERLACED);
}

// One of a stream's frame counters as it stands now; 0 for an unknown id.
std::uint32_t FrameCount(const char* name, std::int32_t id, FrameCounter InputState::*counter)
{
    // The member pointer lets this one helper serve both counters. The value is read at the wall's
    // clock, so a running counter grows between calls.
    Call call(name);
    call.Log().Int("id", id);
    Wall& wall = call.GetWall();
    const InputState* s = wall.FindInput(id);
    if (call.Fails() || !s)
        return call.ReturnUnsigned(0);
    return call.ReturnUnsigned((s->*counter).Value(wall.Now()));
}

}  // namespace

std::uint32_t QueryStreamsCount(void)
{
    Call call("QueryStreamsCount");
    return CountOrFill<StreamRecord>(call, call.GetWall().inputs, nullptr);
}

std::uint32_t QueryStreams(StreamRecord* streams)
{
    Call call("QueryStreams");
    call.Log().Out("streams", streams);
    return CountOrFill(call, Records(call.GetWall()), streams);
}

std::uint32_t QueryNewStreamsCount(void)
{
    Call call("QueryNewStreamsCount");
    return CountOrFill<StreamRecord>(call, call.GetWall().newStreams, nullptr);
}

std::uint32_t QueryNewStreams(StreamRecord* streams)
{
    Call call("QueryNewStreams");
    call.Log().Out("streams", streams);
    // A failing call returns before the queue is touched, so no report is lost.
    if (call.Fails())
        return call.ReturnUnsigned(0);
    Wall& wall = call.GetWall();
    const std::uint32_t pending = static_cast<std::uint32_t>(wall.newStreams.size());
    // A null buffer is the count half of a round. Its answer is recorded for this thread and
    // bounds the fill that follows.
    if (!streams) {
        const std::uint32_t result = call.ReturnUnsigned(pending);
        wall.newStreamCounts.Answer(result);
        return result;
    }
    // Reports that came after the count stay queued for the next round.
    const std::uint32_t n = std::min(pending, wall.newStreamCounts.Last());
    std::copy(wall.newStreams.begin(), wall.newStreams.begin() + n, streams);
    wall.newStreams.erase(wall.newStreams.begin(), wall.newStreams.begin() + n);
    // A fill closes the round by recording 0 as the answer.
    wall.newStreamCounts.Answer(0);
    // The event is auto-reset, so it is set again while reports remain, and the program comes back
    // for them.
    if (!wall.newStreams.empty())
        SetEvent(call.GetSession().NewStreamEvent());
    return call.ReturnFilled(n);
}

std::int32_t OpenStream(std::int32_t board, std::int32_t input, std::int32_t flags)
{
    Call call("OpenStream");
    call.Log().Int("board", board).Int("input", input).Hex("flags", static_cast<std::uint32_t>(flags));
    // The input is matched by the record's board and input. An unknown pair answers 0 and opens
    // nothing.
    InputState* s = call.GetWall().FindInput(board, input);
    if (call.Fails() || !s)
        return call.Return(0);
    s->open = true;
    // Opening alone does not start the counters; they run only if the input is also ready.
    call.GetWall().UpdateCounters(*s);
    return call.Return(1);
}

std::int32_t GetStream(std::int32_t id, StreamRecord* stream)
{
    Call call("GetStream");
    call.Log().Int("id", id).Out("stream", stream);
    const InputState* s = call.GetWall().FindInput(id);
    // A null buffer fails. On success the whole record is copied, including the library's own
    // fields.
    if (call.Fails() || !s || !stream)
        return call.Return(0);
    *stream = s->record;
    return call.Return(1);
}

std::int32_t SetStream(std::int32_t id, StreamRecord* stream)
{
    Call call("SetStream");
    call.Log().Int("id", id);
    // A null record is logged as null and fails before the wall is looked at.
    if (!stream) {
        call.Log().Raw("stream", "null");
        return call.Return(0);
    }
    // The record is copied once, and both the log and the stored part are taken from this copy.
    const StreamRecord sent = *stream;
    LogStream(call.Log(), sent);
    InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s)
        return call.Return(0);
    // Accepted on a closed stream too: the next open uses the settings.
    StoreProgramPart(s->record, sent);
    // Settings can change the decimation, and with it the rendered rate.
    call.GetWall().UpdateCounters(*s);
    call.GetSession().Render().Wake();  // crop, rotation or rate may have changed
    return call.Return(1);
}

std::int32_t CloseStream(std::int32_t id)
{
    Call call("CloseStream");
    call.Log().Int("id", id);
    InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s)
        return call.Return(0);
    // Closing a closed stream is harmless.
    s->open = false;
    // The window ids are collected before the list is cleared, so the renderer learns of them only
    // after the wall no longer lists them.
    std::vector<HWND> detached;
    for (const Attachment& a : s->windows)
        detached.push_back(a.window);
    s->windows.clear();
    call.GetWall().UpdateCounters(*s);
    // With no attached windows, the renderer is not called at all.
    if (!detached.empty())
        call.GetSession().Render().WindowsDetached(detached);
    return call.Return(1);
}

HANDLE GetNewStreamEvent(void)
{
    Call call("GetNewStreamEvent");
    // A failing call hands out a null handle instead of the event.
    return call.ReturnHandle(call.Fails() ? nullptr : call.GetSession().NewStreamEvent());
}

std::uint32_t GetNumFrameCaptured(std::int32_t id)
{
    // Captured and rendered go through FrameCount, which differ only in the counter member they
    // read.
    return FrameCount("GetNumFrameCaptured", id, &InputState::captured);
}

std::uint32_t GetNumFrameRendered(std::int32_t id)
{
    return FrameCount("GetNumFrameRendered", id, &InputState::rendered);
}
