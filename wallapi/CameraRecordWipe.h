#pragma once
// A camera record holds the camera's password: each copy of one is wiped as
// soon as it has served.
#include <cstdint>
#include <string>

#include "VwRecords.h"

// Zeroes the record in a way the compiler keeps, although nothing reads the
// record afterwards.
void WipeCameraRecord(CameraRecord& record);

// Zeroes the characters of a text that held a password, in place and kept as
// WipeCameraRecord's zeroes are.
void WipeText(std::string& text);

// Wipes a record when it goes out of scope, on every way out.
class CameraRecordWipe {
public:
    explicit CameraRecordWipe(CameraRecord& record) : m_record(record) {}
    ~CameraRecordWipe() { WipeCameraRecord(m_record); }
    CameraRecordWipe(const CameraRecordWipe&) = delete;
    CameraRecordWipe& operator=(const CameraRecordWipe&) = delete;

private:
    CameraRecord& m_record;
};

// Asks the library to attach the camera of the stream id with the record:
// the library's attach call takes a record it may write to, so it gets a copy
// of its own, which is wiped once the call has returned. The library's answer.
std::int32_t AttachCameraWithCopy(std::int32_t id, const CameraRecord& camera);
