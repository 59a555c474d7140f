/*
 * One X-macro list of the library's 65 entry points gives, from each entry, a function-pointer
 * type here, a VwApiTable field and a name in g_vwEntryPointNames. LoadVWAPI fills the table by
 * slot index in list order, and the static_assert beside VwApiTable checks the table against
 * kVwApiEntryPointCount. Slot 0 is the only entry allowed to be missing, so FreeVWAPI must stay
 * first. A new entry point needs both a new list entry and a new count. The count/fill pairs such
 * as GetEngines are read through ReadTable, which first calls the fill with a null array to learn
 * the count.
 */
#pragma once
// The 65 entry points of the video-wall library, in the order of its table.
// One list serves the library (which defines them with C linkage) and the
// loader (which resolves them by name into VwApiTable).
#include <cstdint>
#include "VwRecords.h"
#include "platform/WinTypes.h"

// X(result type, name, parameter list)
#define VWAPI_ENTRY_POINTS(X)                                                                            \
    X(std::int32_t, FreeVWAPI, (HMODULE module))                                                         \
    X(std::int32_t, GetDesktop, (DesktopRecord * desktop))                                               \
    X(std::int32_t, SetDesktop, (DesktopRecord * desktop))                                               \
    X(std::uint32_t, GetEnginesCount, (void))                                                            \
    X(std::uint32_t, GetEngines, (EngineRecord * engines))                                               \
    X(std::uint32_t, GetInputBoardsCount, (void))                                                        \
    X(std::uint32_t, GetInputBoards, (InputBoardRecord * boards))                                        \
    X(std::uint32_t, GetInputFPGAsCount, (void))                                                         \
    X(std::uint32_t, GetInputFPGAs, (FpgaRecord * fpgas))                                                \
    X(std::uint32_t, GetInputModeListCount, (void))                                                      \
    X(std::uint32_t, GetInputModeList, (InputModeRecord * modes, std::uint32_t count))                   \
    X(std::int32_t, ResetInputModeList, (void))                                                          \
    X(std::int32_t, SetInputModeList, (InputModeRecord * modes, std::uint32_t count))                    \
    X(std::int32_t, SetInputMode, (std::int32_t board, std::int32_t input, InputModeRecord * mode))      \
    X(std::uint32_t, QueryStreamsCount, (void))                                                          \
    X(std::uint32_t, QueryStreams, (StreamRecord * streams))                                             \
    X(std::uint32_t, QueryNewStreamsCount, (void))                                                       \
    X(std::uint32_t, QueryNewStreams, (StreamRecord * streams))                                          \
    X(std::int32_t, OpenStream, (std::int32_t board, std::int32_t input, std::int32_t flags))            \
    X(std::int32_t, GetStream, (std::int32_t id, StreamRecord * stream))                                 \
    X(std::int32_t, SetStream, (std::int32_t id, StreamRecord * stream))                                 \
    X(std::int32_t, GetStreamAttribute, (std::int32_t id, std::int32_t attribute, std::int32_t * value)) \
    X(std::int32_t, SetStreamAutoDetection, (std::int32_t id, std::int32_t on))                          \
    X(std::int32_t, GetStreamCaptureStartOffsets, (std::int32_t id, std::int32_t * x, std::int32_t * y)) \
    X(std::int32_t, SetStreamCaptureStartOffsets, (std::int32_t id, std::int32_t x, std::int32_t y))     \
    X(std::int32_t, GetStreamInputPhaseAdjust, (std::int32_t id, std::int32_t * value))                  \
    X(std::int32_t, SetStreamInputPhaseAdjust, (std::int32_t id, std::int32_t value))                    \
    X(std::int32_t, GetStreamInputPLLRate, (std::int32_t id, std::int32_t * value))                      \
    X(std::int32_t, SetStreamInputPLLRate, (std::int32_t id, std::int32_t value))                        \
    X(std::int32_t, GetRGBStreamColorConfig, (std::int32_t id, void* config))                            \
    X(std::int32_t, SetRGBStreamColorConfig, (std::int32_t id, void* config))                            \
    X(std::int32_t, GetVideoStreamChromaFiltering, (std::int32_t id, std::int32_t * value))              \
    X(std::int32_t, SetVideoStreamChromaFiltering, (std::int32_t id, std::int32_t value))                \
    X(std::int32_t, AttachStream, (std::int32_t id, HWND window))                                        \
    X(std::int32_t, AttachStreamRegion, (std::int32_t id, RECT * region, HWND window))                   \
    X(std::int32_t, DetachStream, (std::int32_t id, HWND window))                                        \
    X(std::uint32_t, GetNumFrameCaptured, (std::int32_t id))                                             \
    X(std::uint32_t, GetNumFrameRendered, (std::int32_t id))                                             \
    X(std::int32_t, CloseStream, (std::int32_t id))                                                      \
    X(HANDLE, GetNewStreamEvent, (void))                                                                 \
    X(std::int32_t, CreatePreviewSurface, (std::int32_t * width, std::int32_t * height))                 \
    X(std::int32_t, ReleasePreviewSurface, (void))                                                       \
    X(std::int32_t, LockPreviewSurfaceCount, (std::int32_t id))                                          \
    X(std::int32_t, LockPreviewSurface, (std::int32_t id, void* buffer))                                 \
    X(std::int32_t, UnlockPreviewSurface, (std::int32_t id))                                             \
    X(std::int32_t, SetEDID, (std::int32_t id, void* edid, std::uint32_t size))                          \
    X(std::int32_t, GetEDID, (std::int32_t id, void* edid, std::uint32_t size))                          \
    X(std::int32_t, GetEngineRenderingRate, (std::int32_t engine, std::int32_t * rate))                  \
    X(std::int32_t, SetEngineRenderingRate, (std::int32_t engine, std::int32_t rate))                    \
    X(std::int32_t, BeginCodeSection, (std::int32_t value))                                              \
    X(std::int32_t, EndCodeSection, (std::int32_t value))                                                \
    X(std::int32_t, ClearInputBoardFrameBuffers, (void))                                                 \
    X(std::int32_t, ClearOutputBoardFrameBuffers, (void))                                                \
    X(std::int32_t, GetSMD, (std::int32_t id, SmdInfoRecord * info))                                     \
    X(std::int32_t, AttachCamera, (std::int32_t id, CameraRecord * camera))                              \
    X(std::int32_t, AttachCameraEx, (std::int32_t id, CameraRecord * camera))                            \
    X(std::int32_t, AttachCameraAsync, (std::int32_t id, CameraRecord * camera))                         \
    X(std::int32_t, DetachCamera, (std::int32_t id))                                                     \
    X(std::int32_t, DetachCameraAsync, (std::int32_t id))                                                \
    X(std::int32_t, GetCamera, (std::int32_t id, CameraRecord * camera))                                 \
    X(std::int32_t, GetCameraEx, (std::int32_t id, CameraRecord * camera))                               \
    X(std::int32_t, SetIPInputMode, (std::int32_t board, std::int32_t code))                             \
    X(std::int32_t, GetIPInputMode, (std::int32_t board, std::int32_t * code))                           \
    X(std::int32_t, SetCameraCallback, (CameraCallbackFn callback, void* context))                       \
    X(std::int32_t, PingEdgeDevice, (std::uint32_t ip))

// For X(std::int32_t, GetDesktop, (DesktopRecord * desktop)) this gives extern "C" typedef
// std::int32_t(*PFN_GetDesktop)(DesktopRecord * desktop). The parenthesised parameter list is
// pasted whole, so a (void) entry yields a pointer taking no arguments. The linkage specification
// gives the pointed-to function type C language linkage, matching functions the library exports
// with C linkage.
#define VWAPI_DECLARE_TYPE(result, name, params) extern "C" typedef result(*PFN_##name) params;
// Expands to one PFN_ typedef per entry. VwApiTable's fields use these types, so a changed result
// or parameter list here changes how the loader's table calls into the library.
VWAPI_ENTRY_POINTS(VWAPI_DECLARE_TYPE)
#undef VWAPI_DECLARE_TYPE

constexpr int kVwApiEntryPointCount = 65;
