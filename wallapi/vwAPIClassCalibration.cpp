// Calibration and automatic detection of graphics inputs: sent to the library
// at once, outside the stream record.
#include "VwApiLoader.h"
#include "vwAPIClass.h"

// Passes one input's calibration values straight to the library under its stream id, after a
// ValidIndex check, outside any stored record. Setters succeed only when the library answers 1,
// and SetAutoDetection ignores the answer. The Query methods also need non-null outputs, and the
// Get methods wrap them, returning 0 on failure.
void vwAPIClass::SetAutoDetection(int index, bool on)
{
    if (ValidIndex(index))
        g_vwFunctions.SetStreamAutoDetection(StreamId(index), on ? 1 : 0);
}

bool vwAPIClass::SetInputPLLRate(int index, std::int32_t value)
{
    return ValidIndex(index) && g_vwFunctions.SetStreamInputPLLRate(StreamId(index), value) == 1;
}

bool vwAPIClass::SetInputPhaseAdjust(int index, std::int32_t value)
{
    return ValidIndex(index) && g_vwFunctions.SetStreamInputPhaseAdjust(StreamId(index), value) == 1;
}

bool vwAPIClass::SetCaptureStartOffsets(int index, std::int32_t x, std::int32_t y)
{
    return ValidIndex(index) && g_vwFunctions.SetStreamCaptureStartOffsets(StreamId(index), x, y) == 1;
}

// One offset changes; the other is sent as the library reports it, and nothing
// is sent when it cannot.
bool vwAPIClass::SetCaptureOffsetX(int index, std::int32_t x)
{
    std::int32_t currentX = 0;
    std::int32_t currentY = 0;
    // The query runs first, and && short-circuits, so a failed read sends nothing; the x read back
    // is discarded and only the library's y is passed on.
    return QueryCaptureStartOffsets(index, &currentX, &currentY) && SetCaptureStartOffsets(index, x, currentY);
}

bool vwAPIClass::SetCaptureOffsetY(int index, std::int32_t y)
{
    std::int32_t currentX = 0;
    std::int32_t currentY = 0;
    // Mirrors SetCaptureOffsetX: the library's x is resent with the new y.
    return QueryCaptureStartOffsets(index, &currentX, &currentY) && SetCaptureStartOffsets(index, currentX, y);
}

bool vwAPIClass::QueryInputPLLRate(int index, std::int32_t* value)
{
    // Any nonzero answer counts as success here, unlike the setters and the offset query, which
    // need exactly 1.
    return ValidIndex(index) && value && g_vwFunctions.GetStreamInputPLLRate(StreamId(index), value) != 0;
}

bool vwAPIClass::QueryInputPhaseAdjust(int index, std::int32_t* value)
{
    return ValidIndex(index) && value && g_vwFunctions.GetStreamInputPhaseAdjust(StreamId(index), value) != 0;
}

bool vwAPIClass::QueryCaptureStartOffsets(int index, std::int32_t* x, std::int32_t* y)
{
    // Both pointers must be non-null, because the library fills x and y in a single call.
    return ValidIndex(index) && x && y && g_vwFunctions.GetStreamCaptureStartOffsets(StreamId(index), x, y) == 1;
}

std::int32_t vwAPIClass::GetInputPLLRate(int index)
{
    std::int32_t value = 0;
    // The query's result is dropped, so an invalid index or a failed read returns the initial 0.
    QueryInputPLLRate(index, &value);
    return value;
}

std::int32_t vwAPIClass::GetInputPhaseAdjust(int index)
{
    std::int32_t value = 0;
    QueryInputPhaseAdjust(index, &value);
    return value;
}

std::int32_t vwAPIClass::GetCaptureOffsetX(int index)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Both offsets are read in one call and start at 0, so any failure returns 0.
    QueryCaptureStartOffsets(index, &x, &y);
    return x;
}

std::int32_t vwAPIClass::GetCaptureOffsetY(int index)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    QueryCaptureStartOffsets(index, &x, &y);
    return y;
}
