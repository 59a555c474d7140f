// Entry points of input timings: the custom input-mode list, one input's
// timing, and the mode of IP decoder boards.
#include <algorithm>

#include "Call.h"
#include "EntryPoints.h"
#include "RecordFields.h"

namespace {
// More than any wall could hold: a larger count is taken for a bad call.
constexpr std::uint32_t kMaxModes = 4096;
}  // namespace

// The count is the current length of the wall's custom mode list, so it follows the last
// SetInputModeList.
std::uint32_t GetInputModeListCount(void)
{
    Call call("GetInputModeListCount");
    if (call.Fails())
        return call.ReturnUnsigned(0);
    return call.ReturnUnsigned(static_cast<std::uint32_t>(call.GetWall().modes.size()));
}

// Unlike CountOrFill, this returns the number of records copied: with 2 modes and count 5, the
// result is 2, and Call::Limit may lower it further. A null array answers the full list length.
std::uint32_t GetInputModeList(InputModeRecord* modes, std::uint32_t count)
{
    Call call("GetInputModeList");
    call.Log().Out("modes", modes).Int("count", count);
    if (call.Fails())
        return call.ReturnUnsigned(0);
    const auto& list = call.GetWall().modes;
    const std::uint32_t size = static_cast<std::uint32_t>(list.size());
    if (!modes)
        return call.ReturnUnsigned(size);
    const std::uint32_t n = call.Limit(std::min(size, count));
    std::copy(list.begin(), list.begin() + n, modes);
    return call.ReturnFilled(n);
}

std::int32_t ResetInputModeList(void)
{
    Call call("ResetInputModeList");
    return call.Return(0);
}

// A count above kMaxModes is refused before any record is read. A null array counts as zero
// records, so the list is emptied; each record is logged with its index prefix, as mode0.width.
std::int32_t SetInputModeList(InputModeRecord* modes, std::uint32_t count)
{
    Call call("SetInputModeList");
    call.Log().Pointer("modes", modes).Int("count", count);
    if (modes && count > kMaxModes)
        return call.Return(0);
    const std::uint32_t n = modes ? count : 0;
    std::vector<InputModeRecord> list(modes, modes + n);
    for (std::uint32_t i = 0; i < n; ++i)
        LogInputMode(call.Log(), list[i], "mode" + std::to_string(i) + ".");
    if (call.Fails())
        return call.Return(0);
    // A null list (or none) empties it.
    call.GetWall().modes = std::move(list);
    return call.Return(1);
}

// The mode is copied and logged before the input is looked up, so a call naming an unknown input
// still shows what was sent.
std::int32_t SetInputMode(std::int32_t board, std::int32_t input, InputModeRecord* mode)
{
    Call call("SetInputMode");
    call.Log().Int("board", board).Int("input", input);
    if (!mode) {
        call.Log().Raw("mode", "null");
        return call.Return(0);
    }
    const InputModeRecord m = *mode;
    LogInputMode(call.Log(), m);
    InputState* s = call.GetWall().FindInput(board, input);
    if (call.Fails() || !s)
        return call.Return(0);
    s->hasMode = true;
    s->mode = m;
    return call.Return(1);
}

// FindBoard answers an index into ipModes, negative for an unknown board; the code is stored as
// given, unchecked.
std::int32_t SetIPInputMode(std::int32_t board, std::int32_t code)
{
    Call call("SetIPInputMode");
    call.Log().Int("board", board).Hex("code", static_cast<std::uint32_t>(code));
    Wall& wall = call.GetWall();
    const int b = wall.FindBoard(board);
    if (call.Fails() || b < 0)
        return call.Return(0);
    wall.ipModes[static_cast<std::size_t>(b)] = code;
    return call.Return(1);
}

// The code is written only on success; an unknown board or a null pointer leaves it untouched.
std::int32_t GetIPInputMode(std::int32_t board, std::int32_t* code)
{
    Call call("GetIPInputMode");
    call.Log().Int("board", board).Out("code", code);
    Wall& wall = call.GetWall();
    const int b = wall.FindBoard(board);
    if (call.Fails() || b < 0 || !code)
        return call.Return(0);
    *code = wall.ipModes[static_cast<std::size_t>(b)];
    return call.Return(1);
}
