/*
 * Builds the wall's state from a WallConfig and keeps it current. Each input starts from a record
 * made from its config entry. Lookups walk the vectors from the front. The frame counters are
 * re-rated from an input's open and ready state against a monotonic clock that tests can move
 * forward.
 */
#include "Wall.h"

#include <chrono>
#include <cstring>

#include "TextFields.h"
#include "wallapi/VwCodes.h"

bool InputState::IsReady() const { return IsReadyStatus(record.status); }

std::int32_t InputState::RenderedRate() const
{
    const std::int32_t source = record.sourceRate;
    // For example, with source 60 and SETTING_DECIMATION set, a decimation of 25 gives 25. A
    // decimation of 0 or 60 or more falls back to 60.
    if ((record.settings & SETTING_DECIMATION) && record.decimation > 0 && record.decimation < source)
        return record.decimation;
    return source;
}

namespace {

StreamRecord InitialRecord(const InputConfig& in)
{
    StreamRecord r = {};
    r.board = in.board;
    r.input = in.input;
    r.id = in.id;
    // Interlacing is the only flag taken from the config.
    r.flags = in.interlaced ? static_cast<std::uint32_t>(STREAM_INTERLACED) : 0u;
    r.width = in.width;
    r.height = in.height;
    r.kind = in.kind;
    r.sourceRate = in.rate;
    r.filtering = 0x1000000;  // bob
    r.brightness = 50;
    r.contrast = 50;
    r.hue = 0;
    r.saturation = 50;
    r.status = in.status;
    // The camera-connected bit is added only for IP inputs that have a camera configured.
    if (in.kind == STREAM_KIND_IP && in.hasCamera)
        r.status |= STATUS_CAMERA_CONNECTED;
    return r;
}

}  // namespace

Wall::Wall(const WallConfig& config)
{
    desktop = config.desktop;
    // There is one engine record per configured bounds, with every other field zero.
    for (const RECT& bounds : config.engines) {
        EngineRecord e = {};
        e.bounds = bounds;
        engines.push_back(e);
    }
    for (const auto& b : config.boards) {
        InputBoardRecord r = {};
        r.board = b.board;
        // A serial longer than the field is cut there, never through a UTF-8 character.
        CopyTextField(r.serial, sizeof r.serial, b.serial);
        boards.push_back(r);
        // ipModes is kept parallel to boards, one entry per board in the same order.
        ipModes.push_back(b.ipMode);
    }
    fpgas = config.fpgas;
    modes = config.modes;
    for (const InputConfig& in : config.inputs) {
        InputState s;
        s.config = in;
        s.record = InitialRecord(in);
        s.pllRate = in.pllRate;
        s.phaseAdjust = in.phaseAdjust;
        s.captureOffsetX = in.captureOffsetX;
        s.captureOffsetY = in.captureOffsetY;
        // Without a configured camera, the record stays zeroed.
        if (in.hasCamera)
            s.camera = in.camera;
        inputs.push_back(s);
    }
}

std::int64_t Wall::Now() const
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The offset is added on top of the steady clock, so AdvanceTime moves the wall's time forward
    // and it never goes back.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() + m_timeOffset;
}

void Wall::AdvanceTime(std::int64_t nanoseconds)
{
    // Zero and negative amounts are ignored.
    if (nanoseconds > 0)
        m_timeOffset += nanoseconds;
}

InputState* Wall::FindInput(std::int32_t id)
{
    // With duplicate ids, the first input in config order wins.
    for (InputState& s : inputs) {
        if (s.record.id == id)
            return &s;
    }
    return nullptr;
}

InputState* Wall::FindInput(std::int32_t board, std::int32_t input)
{
    for (InputState& s : inputs) {
        if (s.record.board == board && s.record.input == input)
            return &s;
    }
    return nullptr;
}

int Wall::FindBoard(std::int32_t board) const
{
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (boards[i].board == board)
            return static_cast<int>(i);
    }
    return -1;
}

void Wall::UpdateCounters(InputState& input)
{
    const std::int64_t now = Now();
    // An input that is closed or not ready gets rate 0 on both counters, counted from now.
    const bool running = input.open && input.IsReady();
    input.captured.SetRate(running ? input.record.sourceRate : 0, now);
    input.rendered.SetRate(running ? input.RenderedRate() : 0, now);
}
