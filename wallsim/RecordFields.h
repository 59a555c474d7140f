#pragma once
// Writes the records the program passes in to a log line, field by field.
#include <cstdint>
#include <string>

#include "CallLog.h"
#include "wallapi/VwRecords.h"

void LogDesktop(LogLine& line, const DesktopRecord& d);
// The record's own id is written as recordId, beside the call's id argument.
void LogStream(LogLine& line, const StreamRecord& s);
// prefix goes before each field name ("mode0." for the first of a list).
void LogInputMode(LogLine& line, const InputModeRecord& m, const std::string& prefix = std::string());
// The password is always written as ***.
void LogCamera(LogLine& line, const CameraRecord& c);
// An IPv4 address in network byte order (first octet in the lowest byte), as a.b.c.d.
void LogNetworkIp(LogLine& line, const char* key, std::uint32_t ip);
