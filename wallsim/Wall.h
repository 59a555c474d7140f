#pragma once
// The state of the simulated wall: what the config describes plus everything
// the program and the tests changed since. Not locked itself: the session's
// lock guards it (see Session.h).
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CountAnswers.h"
#include "FrameCounter.h"
#include "WallConfig.h"
#include "platform/WinTypes.h"
#include "wallapi/VwCodes.h"

struct Attachment {
    HWND window = 0;
    RECT region = {0, 0, 0, 0};  // empty: the whole source
};

struct InputState {
    StreamRecord record = {};  // the library's fields and the program's part as last sent
    InputConfig config;
    bool open = false;
    std::vector<Attachment> windows;  // oldest first
    FrameCounter captured;
    FrameCounter rendered;
    std::int32_t pllRate = 0;
    std::int32_t phaseAdjust = 0;
    std::int32_t captureOffsetX = 0;
    std::int32_t captureOffsetY = 0;
    bool hasMode = false;
    InputModeRecord mode = {};  // the timing last sent with SetInputMode
    CameraRecord camera = {};   // the camera last attached (or configured)

    bool IsIp() const { return record.kind == STREAM_KIND_IP; }
    bool IsReady() const;
    // Frames per second rendered: the decimation when it is in use and below the source rate.
    std::int32_t RenderedRate() const;
};

struct PreviewSurface {
    std::int32_t width = 0;  // 0 x 0: no surface
    std::int32_t height = 0;
    std::int32_t grantWidth = 0;  // forced grant, 0 x 0 = normal rounding
    std::int32_t grantHeight = 0;
    bool refuse = false;
};

struct CameraSwitches {
    std::int32_t delayMs = 20;
    bool silent = false;       // never report
    bool syncReports = false;  // report synchronous attach and detach too
};

class Wall {
public:
    explicit Wall(const WallConfig& config);

    // The wall's clock in nanoseconds: monotonic, moved on by AdvanceTime.
    std::int64_t Now() const;
    void AdvanceTime(std::int64_t nanoseconds);

    InputState* FindInput(std::int32_t id);
    InputState* FindInput(std::int32_t board, std::int32_t input);
    // The board's index in boards, -1 when the wall has no such board.
    int FindBoard(std::int32_t board) const;

    // Runs the frame counters at the rates the input's state gives: captured
    // at the source rate and rendered at the decimated rate while the stream
    // is open and its input ready; stopped otherwise. Call after every change
    // to any of these.
    void UpdateCounters(InputState& input);

    DesktopRecord desktop = {};
    std::vector<EngineRecord> engines;
    std::vector<InputBoardRecord> boards;
    std::vector<std::int32_t> ipModes;  // per board, in board order
    std::vector<FpgaRecord> fpgas;
    std::vector<InputState> inputs;
    std::vector<InputModeRecord> modes;
    std::deque<StreamRecord> newStreams;  // changed-stream reports not yet fetched
    CountAnswers newStreamCounts;         // QueryNewStreams(null) per thread
    PreviewSurface preview;
    CountAnswers previewBytes;  // LockPreviewSurface(id, null) per thread
    CameraSwitches cameras;
    bool rendering = true;                        // off: the attached windows are left to the program
    bool fillAnswersOne = false;                  // a successful fill answers 1, not the number of records filled
    std::map<std::string, std::uint32_t> forced;  // entry point -> forced result bits
    std::map<std::string, std::int32_t> delays;   // entry point -> milliseconds it waits first

private:
    std::int64_t m_timeOffset = 0;
};
