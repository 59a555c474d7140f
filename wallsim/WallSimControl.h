#pragma once
// Control of the simulated wall, for tests. Every function here is also a line
// command of the control FIFO named by WALLSIM_CONTROL (see ControlCommands.h);
// wallsim_command runs such a line in-process. Resolve them with dlsym from the
// loaded library. Functions return 1 on success and 0 for an unknown stream id
// or a bad argument, unless said otherwise.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One window attached to a stream; an empty region means the whole source.
typedef struct WallSimAttachment {
    unsigned long window;
    int32_t left, top, right, bottom;
} WallSimAttachment;

// Runs one control command line, as written into the FIFO.
int wallsim_command(const char* line);

// Changes an input's signal: a negative value keeps that field. No report.
int wallsim_set_signal(int32_t id, int32_t width, int32_t height, int32_t rate, int32_t interlaced);
// Replaces an input's status bits (StreamStatus). No report.
int wallsim_set_status(int32_t id, uint32_t status);
// Queues the input's current record as a changed-stream report and sets the
// new-stream event (auto reset).
int wallsim_report_stream(int32_t id);
// Queues a report whose id no input carries (board, input and all else 0).
int wallsim_report_stray_stream(int32_t id);
// Sets both frame counters; they go on advancing from there and wrap at 2^32.
int wallsim_set_frame_counters(int32_t id, uint32_t captured, uint32_t rendered);
// Calls the registered camera callback with (type, id) on the library's own
// thread, for any type and any id (known or not).
int wallsim_fire_camera_event(int32_t type, int32_t id);

// Makes an entry point (by name) return value, given as its 32 result bits.
// Zero makes the call fail: it does nothing and leaves its outputs untouched.
// Any other value lets the call do its work and replaces only its result;
// record counts and byte counts then also bound what is filled.
int wallsim_force_result(const char* entryPoint, int64_t value);
// Clears one forced result; null or "all" clears every one.
int wallsim_clear_forced_result(const char* entryPoint);

// Delay of asynchronous camera reports, in milliseconds (default 20).
int wallsim_set_camera_delay(int32_t milliseconds);
// On: camera operations complete but are never reported through the callback.
int wallsim_set_camera_silent(int on);
// On: synchronous AttachCameraEx and DetachCamera are also reported, after the delay.
int wallsim_set_sync_camera_reports(int on);
// The size CreatePreviewSurface grants whatever it is asked; 0, 0 restores the
// normal rounding (width up to a multiple of 16).
int wallsim_set_preview_grant(int32_t width, int32_t height);
// On: CreatePreviewSurface refuses (returns 0).
int wallsim_set_preview_refuse(int on);
// On: a successful fill of records (a record query or GetInputModeList given
// an array) returns 1 instead of the number of records filled; off (the
// default) returns that number. The count asked with a null array is unchanged.
int wallsim_set_fill_answer_one(int on);
// Moves the wall's clock (frame counters) forward without waiting.
int wallsim_advance_time(int32_t milliseconds);
// Off: the wall stops painting the attached windows (returning once nothing
// more reaches them) and leaves them to the program, for tests that look at
// what the program itself paints there; on (the default) paints them again.
int wallsim_set_rendering(int on);

// Discards the whole wall: pending reports and camera work, forced results,
// switches and the camera callback (waiting for a running one, unless called
// from it). The next call rebuilds it from WALLSIM_CONFIG and reopens WALLSIM_LOG.
int wallsim_reset(void);

// Waits until no camera work or callback is waiting or running: 1 when idle
// within the time, 0 otherwise.
int wallsim_wait_camera_idle(int32_t timeoutMilliseconds);
// 1 when the stream is open, 0 when closed, -1 for an unknown id.
int wallsim_is_stream_open(int32_t id);
// Copies up to max of the stream's attached windows, oldest first, and returns
// how many it has (-1 for an unknown id).
int wallsim_get_attachments(int32_t id, WallSimAttachment* attachments, int32_t max);

#ifdef __cplusplus
}
#endif
