#include "CameraRecordWipe.h"

#include <string.h>

#include "VwApiLoader.h"

void WipeCameraRecord(CameraRecord& record) { explicit_bzero(&record, sizeof record); }

void WipeText(std::string& text) { explicit_bzero(text.data(), text.size()); }

std::int32_t AttachCameraWithCopy(std::int32_t id, const CameraRecord& camera)
{
    // One buffer per thread, the only one the library is handed: it holds the
    // password only for the length of the call.
    static thread_local CameraRecord handed;
    handed = camera;
    const std::int32_t answer = g_vwFunctions.AttachCameraEx(id, &handed);
    WipeCameraRecord(handed);
    return answer;
}
