// IP cameras of decoder inputs, with the pending counts of asynchronous work
// that the shutdown waits on.
#include <cstring>

#include "VwApiLoader.h"
#include "platform/Event.h"
#include "platform/Threads.h"
#include "vwAPIClass.h"

namespace {

// The count is raised before the library is asked, so that a report arriving
// at once cannot find it still at zero; a refused request takes it back.
void CountUp(std::atomic<std::int32_t>& count, HANDLE done)
{
    InterlockedIncrement(count);
    ResetEvent(done);
}

void CountBack(std::atomic<std::int32_t>& count, HANDLE done)
{
    if (InterlockedDecrement(count) <= 0)
        SetEvent(done);
}

}  // namespace

bool vwAPIClass::AttachCameraEx(int index, const CameraRecord* camera)
{
    if (!ValidIndex(index) || !camera)
        return false;
    std::int32_t id = GetStreamRecord(index).id;
    CameraRecord copy = *camera;
    bool async = camera->async != 0;
    if (async) {
        CountUp(m_pendingAttach, m_attachDone);
        CountUp(m_pendingCamera, m_cameraDone);
    }
    if (g_vwFunctions.AttachCameraEx(id, &copy) == 0) {
        if (async) {
            CountBack(m_pendingAttach, m_attachDone);
            CountBack(m_pendingCamera, m_cameraDone);
        }
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (ValidIndex(index))
        m_streamStates[index].camera = *camera;
    return true;
}

int vwAPIClass::DetachCamera(int index, bool async)
{
    if (!ValidIndex(index))
        return 0;
    std::int32_t id = GetStreamRecord(index).id;
    if (!async)
        return g_vwFunctions.DetachCamera(id);
    CountUp(m_pendingDetach, m_detachDone);
    CountUp(m_pendingCamera, m_cameraDone);
    int result = g_vwFunctions.DetachCameraAsync(id);
    if (result == 0) {
        CountBack(m_pendingDetach, m_detachDone);
        CountBack(m_pendingCamera, m_cameraDone);
    }
    return result;
}

CameraRecord vwAPIClass::GetCameraRecord(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CameraRecord copy;
    std::memset(&copy, 0, sizeof copy);
    if (ValidIndex(index))
        copy = m_streamStates[index].camera;
    return copy;
}
