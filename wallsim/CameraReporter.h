#pragma once
// The library's own thread for camera work: runs each job when its delay is
// over, then reports it through the program's camera callback. Jobs apply
// their effect themselves (taking the wall lock); the callback is always
// called with no lock of the library held, so it may call back into it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "wallapi/VwRecords.h"

class CameraReporter {
public:
    // Applies a job's effect; false drops its report.
    using Work = std::function<bool()>;

    CameraReporter() = default;
    ~CameraReporter();
    CameraReporter(const CameraReporter&) = delete;
    CameraReporter& operator=(const CameraReporter&) = delete;

    void Start();
    // Ends the thread after the job it is running; jobs not yet run are dropped.
    void Stop();

    // After delayMs: work (when given), then callback(type, id) when report is set.
    void Schedule(std::int32_t delayMs, std::int32_t type, std::int32_t id, bool report, Work work);
    // Drops every job not yet started.
    void Clear();

    // Replaces the callback; returns once the old one is not running (at once
    // when called from the callback itself), so none runs after a null one is set.
    void SetCallback(CameraCallbackFn callback, void* context);
    // True once no job waits and none runs, within timeoutMs.
    bool WaitIdle(std::int32_t timeoutMs);

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        std::uint64_t order;
        std::int32_t type;
        std::int32_t id;
        bool report;
        Work work;
    };

    void Run();
    bool OnOwnThread() const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Job> m_jobs;  // sorted by due time, then order
    std::uint64_t m_nextOrder = 0;
    CameraCallbackFn m_callback = nullptr;
    void* m_context = nullptr;
    bool m_callbackRunning = false;
    bool m_jobRunning = false;
    bool m_stop = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};
