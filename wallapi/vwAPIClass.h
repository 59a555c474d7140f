#pragma once
// The program's single binding to the video-wall library: it loads the library,
// reads the wall, keeps the program's own state beside every input, runs the
// statistics and new-stream threads, receives camera notifications and owns
// the preview surface.
//
// The stream tables are shared by the GUI thread, the statistics and new-stream
// threads, the library's camera-callback thread and the remote-control client
// threads. One lock of the binding guards them: readers on other threads take
// copies (GetStreamRecord and the other getters); no library call that can call
// back into the binding is made while the lock is held.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "VwCodes.h"
#include "VwRecords.h"
#include "platform/Rect.h"
#include "platform/WinTypes.h"

// One attached window of an input; the list runs newest first.
struct WindowNode {
    HWND window;               // 0 in the one node that stands for window-less preview references
    RECT crop;                 // the source rectangle the window shows; empty = the whole stream
    std::int32_t previewRefs;  // only in the preview-reference node
    WindowNode* next;
};

constexpr std::size_t kDescriptionSize = 100;

// The program's own state of an input.
struct StreamState {
    std::int32_t lastRendered;
    std::int32_t lastCaptured;
    std::int64_t lastCounter;  // the frame clock's ticks at the last statistics tick
    std::int32_t renderedDelta;
    std::int32_t capturedDelta;
    std::int64_t counterDelta;  // clock ticks of the last statistics tick
    WindowNode* windows;        // empty means the stream is not open
    std::int32_t largestWidth;
    std::int32_t largestHeight;
    std::int32_t prevLargestWidth;
    std::int32_t prevLargestHeight;
    HWND largestWidthWindow;
    HWND largestHeightWindow;
    HWND prevLargestWidthWindow;
    HWND prevLargestHeightWindow;
    std::int32_t attribute24;
    std::int32_t connectionType;  // ConnectionType
    std::int32_t sourceChanges;
    CameraRecord camera;
    char description[kDescriptionSize];
};

// The clock the frame statistics measure with; replaceable in tests.
using FrameClock = std::chrono::steady_clock::time_point (*)();

class vwAPIClass;
// Set only while the library is loaded and the wall has at least one GPU output.
extern vwAPIClass* g_vwAPI;

class vwAPIClass {
public:
    vwAPIClass();
    ~vwAPIClass();
    vwAPIClass(const vwAPIClass&) = delete;
    vwAPIClass& operator=(const vwAPIClass&) = delete;

    void Init();
    void Shutdown();

    // Desktop
    DesktopMode GetDesktopMode() const;
    int GetOverlayDepth() const;
    bool SetDesktopMode(int mode);
    bool ApplyDesktop();

    // Preview surface
    int CreatePreviewSurface(std::int32_t* width, std::int32_t* height);
    void ReleasePreviewSurface();
    // With a null buffer: the byte count of the input's preview image
    // (bufferSize is not looked at). With a buffer: bufferSize is the number of
    // bytes it holds; it is filled with the m_previewWidth x m_previewHeight
    // image, non-zero on success. A buffer too small for that image is refused
    // (0) before the library is asked to write into it.
    int LockPreviewSurface(int index, void* buffer, std::size_t bufferSize);
    int UnlockPreviewSurface(int index);

    void BeginCodeSection(std::int32_t value);
    void EndCodeSection(std::int32_t value);
    void ClearOutputBoardFrameBuffers();
    HANDLE GetStreamsChangedEvent() const;
    std::uint32_t FindStreamIndex(std::int32_t id) const;
    void OnCameraEvent(std::int32_t type, std::int32_t id);

    // Attachment and output bounds
    WindowNode* FindWindowNode(int index, HWND window, WindowNode** previous = nullptr);
    bool AttachWindow(int index, HWND window, int left, int top, int right, int bottom);
    bool AttachWindowEx(int index, HWND window, int left, int top, int right, int bottom, const CameraRecord* camera);
    void DetachWindow(int index, HWND window);
    bool GetWindowCrop(int index, HWND window, RECT* rect);
    bool UpdateLargestWindow(int index);
    void NotifyWindowResized(int index, HWND window);
    void SetAutoPrescale(bool on);
    void EnableAutoPrescale(int index);
    void DisableAutoPrescale(int index);
    void UpdateOutputBounds(int index, int left, int top, int right, int bottom);
    void CloseAllStreams();
    bool HasWindows(int index) const;

    // Readiness and whole records
    bool IsStreamReady(int index) const;
    int GetStream(int index);
    void ApplyStream(int index);
    void RefreshStream(int index);
    void RefreshAllStreams();
    void OnNewStreams();
    // Returns the index of the first input the report was merged into, or 0xFFFFFFFF.
    std::uint32_t MergeChangedStream(StreamRecord& record);
    bool QueryConnectionType(int index);
    bool QueryAttribute24(int index);
    bool GetConnectionType(int index, std::int32_t* value) const;
    bool GetSourceChangeCount(int index, std::int32_t* value) const;
    // A copy of the input's record (all zero for an invalid index).
    StreamRecord GetStreamRecord(int index) const;
    std::uint32_t GetStreamCount() const { return m_streamCount; }

    // The operator's description: read-only here; written only through the
    // bounded setter (at most 99 bytes, never cutting a UTF-8 character).
    const char* GetStreamDescription(int index) const;
    bool SetStreamDescription(int index, const char* text);

    // Settings in the record
    void SetCrop(int index, int left, int top, int right, int bottom);
    void SetFiltering(int index, int filtering);
    void SetBrightness(int index, std::int32_t value);
    void SetContrast(int index, std::int32_t value);
    void SetSaturation(int index, std::int32_t value);
    void SetHue(int index, std::int32_t value);
    void SetRotation(int index, int rotation);
    void SetColorDecimation(int index, bool on);
    void SetStreamVisible(int index, bool visible);
    void SetPrescaleNoApply(int index, std::int32_t width, std::int32_t height);
    void SetPrescale(int index, std::int32_t width, std::int32_t height);
    void SetPrescaleX(int index, double width);
    void SetPrescaleY(int index, double height);
    void ClearPrescale(int index);
    void ClearPrescaleX(int index);
    void ClearPrescaleY(int index);
    void SetDecimationNoApply(int index, std::int32_t rate);
    void SetDecimation(int index, std::int32_t rate);
    void ClearDecimation(int index);
    void ResetStreamSettings(int index);

    // Readers of the record
    bool GetColorDecimation(int index) const;
    StreamFiltering GetFiltering(int index) const;
    StreamRotation GetRotation(int index) const;
    bool GetAutoDetection(int index) const;

    // Calibration and detection, sent at once
    void SetAutoDetection(int index, bool on);
    bool SetInputPLLRate(int index, std::int32_t value);
    bool SetInputPhaseAdjust(int index, std::int32_t value);
    bool SetCaptureStartOffsets(int index, std::int32_t x, std::int32_t y);
    bool SetCaptureOffsetX(int index, std::int32_t x);
    bool SetCaptureOffsetY(int index, std::int32_t y);
    bool QueryInputPLLRate(int index, std::int32_t* value);
    bool QueryInputPhaseAdjust(int index, std::int32_t* value);
    bool QueryCaptureStartOffsets(int index, std::int32_t* x, std::int32_t* y);
    std::int32_t GetInputPLLRate(int index);
    std::int32_t GetInputPhaseAdjust(int index);
    std::int32_t GetCaptureOffsetX(int index);
    std::int32_t GetCaptureOffsetY(int index);

    // Frame statistics
    void UpdateFrameStats();
    int GetRenderedFps(int index) const;
    int GetCapturedFps(int index) const;
    // Replaces the clock for the binding objects constructed afterwards
    // (tests); null gives the steady clock back.
    static void SetFrameClock(FrameClock clock);

    // Input modes
    bool LoadInputModeList();
    bool GetInputMode(InputModeRecord* mode, std::uint32_t i) const;
    bool AddInputMode(std::int32_t width, std::int32_t height, std::int32_t refresh, std::int32_t pixelClock,
                      std::int32_t hFrequency, std::int32_t hFrontPorch, std::int32_t hSync, std::int32_t hBackPorch,
                      std::int32_t vFrontPorch, std::int32_t vSync, std::int32_t vBackPorch);
    bool ReplaceInputModeList(std::int32_t width, std::int32_t height, std::int32_t refresh, std::int32_t pixelClock,
                              std::int32_t hFrequency, std::int32_t hFrontPorch, std::int32_t hSync,
                              std::int32_t hBackPorch, std::int32_t vFrontPorch, std::int32_t vSync,
                              std::int32_t vBackPorch);
    bool ResetInputModeList();
    bool SetInputTiming(int index, std::int32_t width, std::int32_t height, std::int32_t refresh);

    // IP decoder boards and cameras
    int SetIPInputMode(std::int32_t board, int mode);
    IpInputMode GetIPInputMode(std::int32_t board);
    bool AttachCameraEx(int index, const CameraRecord* camera);
    int DetachCamera(int index, bool async);
    CameraRecord GetCameraRecord(int index) const;

    // The wall as read at start-up. Written during Init and Shutdown only, apart
    // from the records and states, which the lock guards. The tables are read
    // through these pointers (null for an empty table) and counts; the vectors
    // below own them.
    DesktopRecord m_desktop;
    std::uint32_t m_engineCount;
    std::uint32_t m_boardCount;
    std::uint32_t m_fpgaCount;
    EngineRecord* m_engines;
    InputBoardRecord* m_boards;
    FpgaRecord* m_fpgas;
    std::uint32_t m_streamCount;
    StreamRecord* m_streams;
    StreamState* m_streamStates;
    bool m_desktopDirty;
    bool m_autoPrescale;
    std::atomic<std::int32_t> m_pendingCamera;
    std::atomic<std::int32_t> m_pendingAttach;
    std::atomic<std::int32_t> m_pendingDetach;
    HANDLE m_cameraDone;
    HANDLE m_attachDone;
    HANDLE m_detachDone;
    std::int32_t m_previewWidth;
    std::int32_t m_previewHeight;
    std::int64_t m_counterFrequency;  // the frame clock's ticks per second
    std::thread m_statsThread;
    std::thread m_newStreamThread;
    HANDLE m_stopEvent;
    std::uint32_t m_modeCount;
    InputModeRecord* m_modes;
    HANDLE m_streamsChanged;

private:
    // The steps of Init, in order.
    void MakeBlank();
    // Loads the library unless another binding has it; this object then owns it.
    bool LoadOwnLibrary();
    void SendDynamicDesktop();
    void ReadBoardsAndFpgas();
    void ReadStreams();
    void ReadStreamAttributes();
    void StartWorkerThreads();
    void CreateFirstPreviewSurface();

    bool ValidIndex(int index) const { return index >= 0 && static_cast<std::uint32_t>(index) < m_streamCount; }
    // The library's id of a valid input.
    std::int32_t StreamId(int index) const;
    void SendRecord(int index);
    void SendWhenWindows(int index);
    // Whether a setter sends the changed record: never, or when the input has windows.
    enum class Send { Never, WhenWindows };
    // Changes a valid input's record under the lock, then sends it by the rule.
    template <typename Change>
    void ChangeRecord(int index, Send send, Change change)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!ValidIndex(index))
            return;
        change(m_streams[index]);
        if (send == Send::WhenWindows)
            SendWhenWindows(index);
    }
    // The steps of an attach that need a window node, a camera or a window.
    void AddPreviewReference(int index, WindowNode& node);
    // Called with the lock held; it lets the lock go while the library attaches.
    void AttachCameraWithWindow(std::unique_lock<std::recursive_mutex>& lock, int index, const CameraRecord& camera);
    void AttachRegionOrWhole(int index, WindowNode& node, HWND window, const RECT& wanted);
    void ResetAfterLastWindow(int index);
    // The window geometry one attach has read, so that it reads none twice.
    struct AttachReads;
    // The output bounds around the given rectangle (none: only the attached
    // windows). With reads, it takes the attached window's geometry from there
    // and keeps the client sizes of the windows it walks.
    void UpdateOutputBoundsAround(int index, const RECT* given, AttachReads* reads = nullptr);
    // The largest-window scan; windows that reads holds are not read again.
    bool ScanLargestWindow(int index, const AttachReads* reads);
    void FreeTables();
    void StatsThreadProc();
    void NewStreamThreadProc();
    int RateOf(std::int32_t delta, std::int64_t counterDelta) const;

    // The owners of m_engines, m_boards, m_fpgas, m_streams, m_streamStates and m_modes.
    std::vector<EngineRecord> m_engineTable;
    std::vector<InputBoardRecord> m_boardTable;
    std::vector<FpgaRecord> m_fpgaTable;
    std::vector<StreamRecord> m_streamTable;
    std::vector<StreamState> m_streamStateTable;
    std::vector<InputModeRecord> m_modeTable;

    // Guards m_streams, m_streamStates and their window lists.
    mutable std::recursive_mutex m_lock;
    FrameClock m_clock;
    bool m_ownsLibrary;         // this object loaded the library
    bool m_callbackRegistered;  // the camera callback is registered with the library
};

// The picture settings of an input nobody has changed: bob filtering, the four
// colour values at their defaults, no prescale, no decimation.
void SetDefaultPicture(StreamRecord& record);

// Gives the library's camera notifications to the binding that context points to.
extern "C" std::int32_t CameraCallback(std::int32_t type, std::int32_t id, void* context);
