// Entry points of a stream's settings outside its record: attributes,
// automatic detection and the calibration of graphics inputs.
#include "Call.h"
#include "EntryPoints.h"
#include "wallapi/VwCodes.h"

namespace {

// Fills *out with value for a known stream: 1, or 0 leaving *out alone.
std::int32_t GetValue(const char* name, std::int32_t id, std::int32_t* out, std::int32_t InputState::*field)
{
    // The member pointer picks the field. A null out pointer fails, and nothing is written.
    Call call(name);
    call.Log().Int("id", id).Out("value", out);
    const InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s || !out)
        return call.Return(0);
    *out = s->*field;
    return call.Return(1);
}

// Any value is stored as given, with no range check. Neither the counters nor the renderer are
// told of it.
std::int32_t SetValue(const char* name, std::int32_t id, std::int32_t value, std::int32_t InputState::*field)
{
    Call call(name);
    call.Log().Int("id", id).Int("value", value);
    InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s)
        return call.Return(0);
    s->*field = value;
    return call.Return(1);
}

}  // namespace

// Only two attribute codes are answered. Any other code returns 0 and leaves *value alone.
std::int32_t GetStreamAttribute(std::int32_t id, std::int32_t attribute, std::int32_t* value)
{
    Call call("GetStreamAttribute");
    call.Log().Int("id", id).Int("attribute", attribute).Out("value", value);
    const InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s || !value)
        return call.Return(0);
    // The values come from the input's config, not its record, so SetStream can never change them.
    if (attribute == STREAM_ATTRIBUTE_CONNECTION)
        *value = s->config.connection;
    else if (attribute == STREAM_ATTRIBUTE_24)
        *value = s->config.attribute24;
    else
        return call.Return(0);
    return call.Return(1);
}

std::int32_t SetStreamAutoDetection(std::int32_t id, std::int32_t on)
{
    Call call("SetStreamAutoDetection");
    call.Log().Int("id", id).Int("on", on);
    InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s)
        return call.Return(0);
    // Only the STATUS_AUTO_DETECT bit changes. Any nonzero on counts as on, so 2 sets the bit just
    // as 1 does.
    if (on)
        s->record.status |= STATUS_AUTO_DETECT;
    else
        s->record.status &= ~STATUS_AUTO_DETECT;
    return call.Return(1);
}

std::int32_t GetStreamCaptureStartOffsets(std::int32_t id, std::int32_t* x, std::int32_t* y)
{
    Call call("GetStreamCaptureStartOffsets");
    call.Log().Int("id", id).Out("x", x).Out("y", y);
    const InputState* s = call.GetWall().FindInput(id);
    // Both pointers must be given. If either is null, neither is written.
    if (call.Fails() || !s || !x || !y)
        return call.Return(0);
    *x = s->captureOffsetX;
    *y = s->captureOffsetY;
    return call.Return(1);
}

std::int32_t SetStreamCaptureStartOffsets(std::int32_t id, std::int32_t x, std::int32_t y)
{
    Call call("SetStreamCaptureStartOffsets");
    call.Log().Int("id", id).Int("x", x).Int("y", y);
    InputState* s = call.GetWall().FindInput(id);
    if (call.Fails() || !s)
        return call.Return(0);
    // Any offsets are stored as given. They start from the config, so a new wall forgets what was
    // set here.
    s->captureOffsetX = x;
    s->captureOffsetY = y;
    return call.Return(1);
}

std::int32_t GetStreamInputPhaseAdjust(std::int32_t id, std::int32_t* value)
{
    // The phase adjust starts from the config value when the wall is built.
    return GetValue("GetStreamInputPhaseAdjust", id, value, &InputState::phaseAdjust);
}

std::int32_t SetStreamInputPhaseAdjust(std::int32_t id, std::int32_t value)
{
    return SetValue("SetStreamInputPhaseAdjust", id, value, &InputState::phaseAdjust);
}

std::int32_t GetStreamInputPLLRate(std::int32_t id, std::int32_t* value)
{
    // The PLL rate likewise starts from the config value.
    return GetValue("GetStreamInputPLLRate", id, value, &InputState::pllRate);
}

std::int32_t SetStreamInputPLLRate(std::int32_t id, std::int32_t value)
{
    return SetValue("SetStreamInputPLLRate", id, value, &InputState::pllRate);
}

// Colour configuration and chroma filtering: the program never calls them; their
// records are unknown here, so nothing is read or filled.
std::int32_t GetRGBStreamColorConfig(std::int32_t id, void* config)
{
    // This logs the id and the out pointer, and always answers 0. The config pointer is never read
    // or written.
    Call call("GetRGBStreamColorConfig");
    call.Log().Int("id", id).Out("config", config);
    return call.Return(0);
}

std::int32_t SetRGBStreamColorConfig(std::int32_t id, void* config)
{
    // The record is only logged as a pointer and never read, and the call always answers 0.
    Call call("SetRGBStreamColorConfig");
    call.Log().Int("id", id).Pointer("config", config);
    return call.Return(0);
}

std::int32_t GetVideoStreamChromaFiltering(std::int32_t id, std::int32_t* value)
{
    // The out pointer is logged but never filled, and the call always answers 0.
    Call call("GetVideoStreamChromaFiltering");
    call.Log().Int("id", id).Out("value", value);
    return call.Return(0);
}

std::int32_t SetVideoStreamChromaFiltering(std::int32_t id, std::int32_t value)
{
    // The value is logged and then dropped, and the call always answers 0.
    Call call("SetVideoStreamChromaFiltering");
    call.Log().Int("id", id).Int("value", value);
    return call.Return(0);
}
