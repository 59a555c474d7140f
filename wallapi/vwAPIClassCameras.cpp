// IP cameras of decoder inputs, with the pending counts of asynchronous work
// that the shutdown waits on.
#include <cstring>

#include "CameraRecordWipe.h"
#include "PendingCount.h"
#include "VwApiLoader.h"
#include "vwAPIClass.h"

// Attaches and detaches IP cameras on inputs and tracks pending asynchronous work in paired
// counters: one per operation and one shared camera counter. For async work both counters are
// raised before the library call and lowered again only if the call answers 0, so a successful
// async call leaves them raised. A successful attach stores the camera record in the input's state
// under m_lock, and GetCameraRecord hands back a copy of it.
bool vwAPIClass::AttachCameraEx(int index, const CameraRecord* camera)
{
    if (!ValidIndex(index) || !camera)
        return false;
    std::int32_t id = StreamId(index);
    bool async = camera->async != 0;
    // Raising before the call and undoing only on failure means the counts never miss an async
    // attach that the library accepted.
    if (async) {
        RaisePendingCount(m_pendingAttach, m_attachDone);
        RaisePendingCount(m_pendingCamera, m_cameraDone);
    }
    if (AttachCameraWithCopy(id, *camera) == 0) {
        if (async) {
            LowerPendingCount(m_pendingAttach, m_attachDone);
            LowerPendingCount(m_pendingCamera, m_cameraDone);
        }
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The index is checked again under the lock before the record is stored, and the stored copy
    // exists only after a successful attach.
    if (ValidIndex(index))
        m_streamStates[index].camera = *camera;
    return true;
}

int vwAPIClass::DetachCamera(int index, bool async)
{
    if (!ValidIndex(index))
        return 0;
    std::int32_t id = StreamId(index);
    // A synchronous detach leaves every pending count untouched and returns the library's answer
    // as is.
    if (!async)
        return g_vwFunctions.DetachCamera(id);
    RaisePendingCount(m_pendingDetach, m_detachDone);
    RaisePendingCount(m_pendingCamera, m_cameraDone);
    int result = g_vwFunctions.DetachCameraAsync(id);
    if (result == 0) {
        LowerPendingCount(m_pendingDetach, m_detachDone);
        LowerPendingCount(m_pendingCamera, m_cameraDone);
    }
    return result;
}

CameraRecord vwAPIClass::GetCameraRecord(int index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CameraRecord copy;
    // Zeroed first, so an invalid index yields an all-zero record, padding included.
    std::memset(&copy, 0, sizeof copy);
    if (ValidIndex(index))
        copy = m_streamStates[index].camera;
    return copy;
}
