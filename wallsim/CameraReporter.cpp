/*
 * One worker thread runs a queue of jobs kept in order of due time: Schedule inserts, and Run
 * sleeps until the front job is due, then runs its work and the callback, both with the mutex
 * released. The flags m_jobRunning and m_callbackRunning, with the one condition variable, let
 * WaitIdle and SetCallback wait on that thread; Stop drops pending jobs and ends it.
 */
#include "CameraReporter.h"

#include <algorithm>

CameraReporter::~CameraReporter() { Stop(); }

void CameraReporter::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread(&CameraReporter::Run, this);
    m_threadId = m_thread.get_id();
}

void CameraReporter::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
        // The thread is moved out so that it is joined without the mutex, which Run needs in order
        // to see m_stop and leave.
        thread = std::move(m_thread);
    }
    m_changed.notify_all();
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();  // stopped from its own callback: it ends when the callback returns
    else
        thread.join();
}

void CameraReporter::Schedule(std::int32_t delayMs, std::int32_t type, std::int32_t id, bool report, Work work)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A negative delay makes the job due at once.
        Job job{Clock::now() + std::chrono::milliseconds(delayMs > 0 ? delayMs : 0),
                m_nextOrder++,
                type,
                id,
                report,
                std::move(work)};
        // Equal due times keep the order of scheduling, since order grows with each call.
        const auto at = std::upper_bound(m_jobs.begin(), m_jobs.end(), job, [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        m_jobs.insert(at, std::move(job));
    }
    m_changed.notify_all();
}

void CameraReporter::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.clear();
    }
    m_changed.notify_all();
}

bool CameraReporter::OnOwnThread() const { return std::this_thread::get_id() == m_threadId; }

void CameraReporter::SetCallback(CameraCallbackFn callback, void* context)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_context = context;
    // On the reporter's own thread the running callback is the caller, so waiting here would never
    // end.
    if (!OnOwnThread())
        m_changed.wait(lock, [this] { return !m_callbackRunning; });
}

bool CameraReporter::WaitIdle(std::int32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                              [this] { return m_jobs.empty() && !m_jobRunning; });
}

void CameraReporter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_jobs.empty()) {
            m_changed.wait(lock);
            continue;
        }
        // A copy: the wait lets Schedule reallocate the jobs.
        const Clock::time_point due = m_jobs.front().due;
        if (due > Clock::now()) {
            m_changed.wait_until(lock, due);
            continue;
        }
        // The job leaves the queue before it runs, so Clear and Stop cannot drop a started job;
        // m_jobRunning keeps WaitIdle from seeing idle meanwhile.
        Job job = std::move(m_jobs.front());
        m_jobs.erase(m_jobs.begin());
        m_jobRunning = true;

        lock.unlock();
        const bool report = (!job.work || job.work()) && job.report;
        lock.lock();

        // A callback replaced, or a stop, while the work ran is honoured: the callback read now is
        // the one used.
        if (report && m_callback && !m_stop) {
            const CameraCallbackFn callback = m_callback;
            void* const context = m_context;
            m_callbackRunning = true;
            lock.unlock();
            callback(job.type, job.id, context);
            lock.lock();
            m_callbackRunning = false;
        }
        m_jobRunning = false;
        m_changed.notify_all();
    }
}
