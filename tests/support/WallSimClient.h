/*
 * Holds one function pointer for each control function of the simulated wall. A single X-macro
 * list is expanded twice: here into the fields, and in Resolve into the lookups. Adding a function
 * therefore takes one line in the list, and the field and its lookup cannot drift apart.
 */
#pragma once
// The simulated wall's control functions (wallsim/WallSimControl.h), resolved
// with dlsym from the library the loader opened (g_vwModule).
#include <cstdint>
#include <string>

#include "wallsim/WallSimControl.h"

struct WallSimClient {
// Each entry gives the name, the return type and the parenthesised parameter list. The exported
// symbol is the name with the prefix wallsim_.
#define WALLSIM_CLIENT_FUNCTIONS(X)                                   \
    X(command, int, (const char*))                                    \
    X(set_signal, int, (int32_t, int32_t, int32_t, int32_t, int32_t)) \
    X(set_status, int, (int32_t, uint32_t))                           \
    X(report_stream, int, (int32_t))                                  \
    X(report_stray_stream, int, (int32_t))                            \
    X(set_frame_counters, int, (int32_t, uint32_t, uint32_t))         \
    X(fire_camera_event, int, (int32_t, int32_t))                     \
    X(force_result, int, (const char*, int64_t))                      \
    X(clear_forced_result, int, (const char*))                        \
    X(set_camera_delay, int, (int32_t))                               \
    X(set_camera_silent, int, (int))                                  \
    X(set_sync_camera_reports, int, (int))                            \
    X(set_preview_grant, int, (int32_t, int32_t))                     \
    X(set_preview_refuse, int, (int))                                 \
    X(set_fill_answer_one, int, (int))                                \
    X(advance_time, int, (int32_t))                                   \
    X(reset, int, (void))                                             \
    X(wait_camera_idle, int, (int32_t))                               \
    X(is_stream_open, int, (int32_t))                                 \
    X(get_attachments, int, (int32_t, WallSimAttachment*, int32_t))

// Each field defaults to null, so a client that has not been resolved, or has been reset, holds no
// pointer into any library.
#define WALLSIM_CLIENT_FIELD(name, result, params) result(*name) params = nullptr;
    WALLSIM_CLIENT_FUNCTIONS(WALLSIM_CLIENT_FIELD)
#undef WALLSIM_CLIENT_FIELD

    // Resolves every function from the loaded library; false when it is not
    // loaded or lacks one (missing names in missing).
    bool Resolve(std::string* missing = nullptr);
};
