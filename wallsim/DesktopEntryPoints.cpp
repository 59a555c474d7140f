// Entry points of the wall as a whole: session end, desktop, GPU outputs,
// boards and FPGAs, code sections and frame buffers.
#include "Call.h"
#include "EntryPoints.h"
#include "FillRecords.h"
#include "RecordFields.h"
#include "wallapi/VwCodes.h"

namespace {

// The mode bits are always taken from the sent record, replacing the wall's own.
constexpr std::uint32_t kModeBits =
    DESKFLAG_STATIC_XY | DESKFLAG_DYNAMIC_XY | DESKFLAG_16MB | DESKFLAG_32MB | DESKFLAG_48MB | DESKFLAG_DYNAMIC;
// The overlay bits are replaced only when the sent record carries at least one of them.
constexpr std::uint32_t kOverlayBits =
    DESKFLAG_PRIMARY | DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_32BIT | DESKFLAG_DOUBLE | DESKFLAG_TRIPLE;

// A call that only needs to be logged.
std::int32_t Logged(const char* name, std::int32_t result)
{
    // The result is turned into 0 when the call is made to fail; nothing of the wall is read or
    // changed.
    Call call(name);
    return call.Return(call.Fails() ? 0 : result);
}

}  // namespace

#ifndef WALLSIM_WITHOUT_FREEVWAPI
// The Call lives in its own block, so it is destroyed before Session::EndCurrent runs; a failed
// call returns 0 and leaves the session open.
std::int32_t FreeVWAPI(HMODULE module)
{
    bool end = false;
    std::int32_t result = 0;
    {
        Call call("FreeVWAPI");
        call.Log().Pointer("module", module);
        end = !call.Fails();
        result = call.Return(1);
    }
    if (end)
        Session::EndCurrent();
    return result;
}
#endif

// The whole desktop record is copied out; a null pointer fails without touching the wall.
std::int32_t GetDesktop(DesktopRecord* desktop)
{
    Call call("GetDesktop");
    call.Log().Out("desktop", desktop);
    if (call.Fails() || !desktop)
        return call.Return(0);
    *desktop = call.GetWall().desktop;
    return call.Return(1);
}

std::int32_t SetDesktop(DesktopRecord* desktop)
{
    Call call("SetDesktop");
    if (!desktop) {
        call.Log().Raw("desktop", "null");
        return call.Return(0);
    }
    // The record is read once into sent, so the logged values and the applied values are the same.
    const DesktopRecord sent = *desktop;
    LogDesktop(call.Log(), sent);
    if (call.Fails())
        return call.Return(0);
    DesktopRecord& d = call.GetWall().desktop;
    // A record without a size (the program's first one) keeps the wall's size and key colour.
    if (sent.width > 0 && sent.height > 0) {
        d.width = sent.width;
        d.height = sent.height;
        for (int i = 0; i < 3; ++i)
            d.colorKey[i] = sent.colorKey[i];
    }
    // With wall flags OVERLAY | 32BIT | TRIPLE | DYNAMIC_XY and sent flags STATIC_XY alone, the
    // mode bits become STATIC_XY while OVERLAY, 32BIT and TRIPLE stay, since the sent record has
    // no overlay bit.
    d.flags = (d.flags & ~kModeBits) | (sent.flags & kModeBits);
    // No overlay bit at all chooses no overlay: the current one stays.
    if (sent.flags & kOverlayBits)
        d.flags = (d.flags & ~kOverlayBits) | (sent.flags & kOverlayBits);
    return call.Return(1);
}

// With a null array CountOrFill only returns the engine count; the record type is named explicitly
// because there is no pointer to deduce it from.
std::uint32_t GetEnginesCount(void)
{
    Call call("GetEnginesCount");
    return CountOrFill<EngineRecord>(call, call.GetWall().engines, nullptr);
}

// Copies as many engines as Call::Limit allows out of the wall's list and answers through
// ReturnFilled.
std::uint32_t GetEngines(EngineRecord* engines)
{
    Call call("GetEngines");
    call.Log().Out("engines", engines);
    return CountOrFill(call, call.GetWall().engines, engines);
}

std::uint32_t GetInputBoardsCount(void)
{
    Call call("GetInputBoardsCount");
    return CountOrFill<InputBoardRecord>(call, call.GetWall().boards, nullptr);
}

// The boards are copied byte by byte from the wall's list, as are the engines and FPGAs.
std::uint32_t GetInputBoards(InputBoardRecord* boards)
{
    Call call("GetInputBoards");
    call.Log().Out("boards", boards);
    return CountOrFill(call, call.GetWall().boards, boards);
}

std::uint32_t GetInputFPGAsCount(void)
{
    Call call("GetInputFPGAsCount");
    return CountOrFill<FpgaRecord>(call, call.GetWall().fpgas, nullptr);
}

std::uint32_t GetInputFPGAs(FpgaRecord* fpgas)
{
    Call call("GetInputFPGAs");
    call.Log().Out("fpgas", fpgas);
    return CountOrFill(call, call.GetWall().fpgas, fpgas);
}

std::int32_t GetEngineRenderingRate(std::int32_t engine, std::int32_t* rate)
{
    Call call("GetEngineRenderingRate");
    call.Log().Int("engine", engine).Out("rate", rate);
    return call.Return(0);
}

std::int32_t SetEngineRenderingRate(std::int32_t engine, std::int32_t rate)
{
    Call call("SetEngineRenderingRate");
    call.Log().Int("engine", engine).Int("rate", rate);
    return call.Return(0);
}

// The value is only logged: no section is opened, and EndCodeSection checks no pairing with it.
std::int32_t BeginCodeSection(std::int32_t value)
{
    Call call("BeginCodeSection");
    call.Log().Int("value", value);
    return call.Return(call.Fails() ? 0 : 1);
}

std::int32_t EndCodeSection(std::int32_t value)
{
    Call call("EndCodeSection");
    call.Log().Int("value", value);
    return call.Return(call.Fails() ? 0 : 1);
}

// Both clears only log the call; no frame buffer state exists in the wall to change.
std::int32_t ClearInputBoardFrameBuffers(void) { return Logged("ClearInputBoardFrameBuffers", 1); }

std::int32_t ClearOutputBoardFrameBuffers(void) { return Logged("ClearOutputBoardFrameBuffers", 1); }

std::int32_t SetEDID(std::int32_t id, void* edid, std::uint32_t size)
{
    Call call("SetEDID");
    call.Log().Int("id", id).Pointer("edid", edid).Int("size", size);
    return call.Return(0);
}

std::int32_t GetEDID(std::int32_t id, void* edid, std::uint32_t size)
{
    Call call("GetEDID");
    call.Log().Int("id", id).Out("edid", edid).Int("size", size);
    return call.Return(0);
}
