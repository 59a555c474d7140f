#pragma once
// The call log named by WALLSIM_LOG: one line per entry-point call, appended
// and written whole with one write, so that lines of concurrent calls never mix.
//
// Line format: the entry point's name, then its arguments as key=value
// separated by single spaces, then " -> " and the result:
//   SetStream id=101 board=0 input=1 recordId=101 flags=0x0 ... status=0x80000001 -> 1
// Integers are decimal, bit words 0x hex, RECTs l,t,r,b, window handles decimal,
// pointers 0x hex or null, output arguments "out" (or null), texts quoted with
// "..." (\" \\ and \xNN escapes), IPv4 addresses a.b.c.d, and a camera
// password always ***. Records passed in are written field by field.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/Rect.h"
#include "platform/WinTypes.h"

class LogLine {
public:
    explicit LogLine(const char* name);

    LogLine& Int(const char* key, std::int64_t value);
    LogLine& Hex(const char* key, std::uint32_t value);
    LogLine& Rect(const char* key, RECT r);  // by value: record fields may be misaligned
    LogLine& Window(const char* key, HWND window);
    LogLine& Pointer(const char* key, const void* p);
    LogLine& Address(const char* key, std::uintptr_t address);
    // "out", or null for a null pointer.
    LogLine& Out(const char* key, const void* p);
    // A fixed field, read up to its first NUL or its size.
    LogLine& Text(const char* key, const char* field, std::size_t size);
    LogLine& Ip(const char* key, const std::uint8_t bytes[4]);
    LogLine& Secret(const char* key);
    LogLine& Raw(const char* key, const std::string& value);

    // Ends the line with the result.
    void Result(const std::string& result);
    const std::string& Str() const { return m_text; }

private:
    std::string m_text;
};

class CallLog {
public:
    CallLog() = default;
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Opens path for appending (creating it); an empty path logs nothing.
    void Open(const std::string& path);
    void Close();
    void Write(const LogLine& line);

private:
    std::mutex m_mutex;
    int m_fd = -1;
};
