// Entry points of IP decoder inputs: decoder information, cameras and the
// camera callback.
#include "Call.h"
#include "CameraWork.h"
#include "EntryPoints.h"
#include "RecordFields.h"
#include "TextFields.h"
#include "wallapi/VwCodes.h"

namespace {

// The IP input with that id, or null.
InputState* FindIpInput(Call& call, std::int32_t id)
{
    // An input that exists but is not an IP input is treated like a missing one.
    InputState* s = call.GetWall().FindInput(id);
    return s && s->IsIp() ? s : nullptr;
}

// Only the connected bit of the status changes; other status bits stay as they are.
void Connect(InputState& s) { s.record.status |= STATUS_CAMERA_CONNECTED; }
void Disconnect(InputState& s) { s.record.status &= ~STATUS_CAMERA_CONNECTED; }

// Logs a camera record argument; false for a null one.
bool LogCameraArgument(Call& call, const CameraRecord* camera, CameraRecord& copy)
{
    if (!camera) {
        call.Log().Raw("camera", "null");
        return false;
    }
    // The record is copied before it is logged; AttachCameraEx stores this copy.
    copy = *camera;
    LogCamera(call.Log(), copy);
    return true;
}

// Calls the program never makes: logged, and refused.
std::int32_t Unsupported(const char* name, std::int32_t id, const CameraRecord* camera)
{
    Call call(name);
    call.Log().Int("id", id);
    CameraRecord copy;
    LogCameraArgument(call, camera, copy);
    // Returns 0 unless a forced result is set, which Return hands back instead.
    return call.Return(0);
}

}  // namespace

std::int32_t GetSMD(std::int32_t id, SmdInfoRecord* info)
{
    Call call("GetSMD");
    call.Log().Int("id", id).Out("info", info);
    const InputState* s = FindIpInput(call, id);
    if (call.Fails() || !s || !info)
        return call.Return(0);
    // Filled in a zeroed local and copied out whole, so on any refusal above *info is left
    // untouched and unset fields read as zero.
    SmdInfoRecord r = {};
    CopyTextField(r.serial, sizeof r.serial, s->config.decoderSerial);
    r.versionMajor = s->config.decoderVersion[0];
    r.versionMinor = s->config.decoderVersion[1];
    r.versionBuild = s->config.decoderVersion[2];
    for (int i = 0; i < 4; ++i)
        r.ip[i] = s->config.decoderIp[i];
    *info = r;
    return call.Return(1);
}

std::int32_t AttachCamera(std::int32_t id, CameraRecord* camera) { return Unsupported("AttachCamera", id, camera); }

std::int32_t AttachCameraAsync(std::int32_t id, CameraRecord* camera)
{
    return Unsupported("AttachCameraAsync", id, camera);
}

std::int32_t AttachCameraEx(std::int32_t id, CameraRecord* camera)
{
    Call call("AttachCameraEx");
    call.Log().Int("id", id);
    CameraRecord record;
    if (!LogCameraArgument(call, camera, record))
        return call.Return(0);
    InputState* s = FindIpInput(call, id);
    // The camera record was logged before the id is checked, so a refused call still shows what
    // was passed.
    if (call.Fails() || !s)
        return call.Return(0);
    // The library reports the resolution the camera delivers.
    record.width = s->record.width;
    record.height = s->record.height;
    // The record is stored at once, also for an async attach that is connected only later.
    s->camera = record;
    if (record.async) {
        // Async: the connected bit is set by the job on the camera thread after the wall's delay,
        // and the report follows unless the wall is silent.
        ScheduleCameraReport(call.GetSession(), CAMERA_EVENT_ATTACHED, id, Connect);
        return call.Return(1);
    }
    Connect(*s);
    // Sync: connected now; a report is sent only when the wall asks for reports of synchronous
    // calls too.
    if (call.GetWall().cameras.syncReports)
        ScheduleCameraReport(call.GetSession(), CAMERA_EVENT_ATTACHED, id);
    return call.Return(1);
}

std::int32_t DetachCamera(std::int32_t id)
{
    Call call("DetachCamera");
    call.Log().Int("id", id);
    InputState* s = FindIpInput(call, id);
    if (call.Fails() || !s)
        return call.Return(0);
    // The stored camera record stays, so GetCameraEx still returns it after the detach.
    Disconnect(*s);
    if (call.GetWall().cameras.syncReports)
        ScheduleCameraReport(call.GetSession(), CAMERA_EVENT_DETACHED, id);
    return call.Return(1);
}

std::int32_t DetachCameraAsync(std::int32_t id)
{
    Call call("DetachCameraAsync");
    call.Log().Int("id", id);
    InputState* s = FindIpInput(call, id);
    if (call.Fails() || !s)
        return call.Return(0);
    // The connected bit stays set until the job runs after the wall's camera delay.
    ScheduleCameraReport(call.GetSession(), CAMERA_EVENT_DETACHED, id, Disconnect);
    return call.Return(1);
}

std::int32_t GetCamera(std::int32_t id, CameraRecord* camera)
{
    Call call("GetCamera");
    call.Log().Int("id", id).Out("camera", camera);
    // Like the unsupported calls, it fills nothing and returns 0 unless a result is forced.
    return call.Return(0);
}

std::int32_t GetCameraEx(std::int32_t id, CameraRecord* camera)
{
    Call call("GetCameraEx");
    call.Log().Int("id", id).Out("camera", camera);
    const InputState* s = FindIpInput(call, id);
    if (call.Fails() || !s || !camera)
        return call.Return(0);
    *camera = s->camera;
    return call.Return(1);
}

std::int32_t SetCameraCallback(CameraCallbackFn callback, void* context)
{
    Call call("SetCameraCallback");
    call.Log().Address("callback", reinterpret_cast<std::uintptr_t>(callback)).Pointer("context", context);
    if (call.Fails())
        return call.Return(0);
    // Waits for a running callback: never with the wall lock held, since the
    // callback may be calling into the library.
    call.Unlock();
    call.GetSession().Cameras().SetCallback(callback, context);
    call.Relock();
    return call.Return(1);
}

#ifndef WALLSIM_WITHOUT_PINGEDGEDEVICE
std::int32_t PingEdgeDevice(std::uint32_t ip)
{
    Call call("PingEdgeDevice");
    LogNetworkIp(call.Log(), "ip", ip);
    return call.Return(0);
}
#endif
