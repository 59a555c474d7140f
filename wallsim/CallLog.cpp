/*
 * LogLine builds one call's text by appending a space and key=value for each argument after the
 * entry point's name, then " -> " and the result at the end; each formatter turns its value into
 * text and hands it to Raw. CallLog appends finished lines to one file, behind a mutex so that
 * Open, Close and Write never overlap.
 */
#include "CallLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

LogLine::LogLine(const char* name) : m_text(name) {}

LogLine& LogLine::Raw(const char* key, const std::string& value)
{
    m_text += ' ';
    m_text += key;
    m_text += '=';
    m_text += value;
    return *this;
}

LogLine& LogLine::Int(const char* key, std::int64_t value) { return Raw(key, std::to_string(value)); }

LogLine& LogLine::Hex(const char* key, std::uint32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%" PRIx32, value);
    return Raw(key, buf);
}

LogLine& LogLine::Rect(const char* key, RECT r)
{
    char buf[64];
    // Left 1, top 2, right 3, bottom 4 is written 1,2,3,4.
    std::snprintf(buf, sizeof buf, "%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32, r.left, r.top, r.right, r.bottom);
    return Raw(key, buf);
}

LogLine& LogLine::Window(const char* key, HWND window) { return Raw(key, std::to_string(window)); }

LogLine& LogLine::Pointer(const char* key, const void* p) { return Address(key, reinterpret_cast<std::uintptr_t>(p)); }

LogLine& LogLine::Address(const char* key, std::uintptr_t address)
{
    // A zero address is written null, not 0x0.
    if (!address)
        return Raw(key, "null");
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%" PRIxPTR, address);
    return Raw(key, buf);
}

LogLine& LogLine::Out(const char* key, const void* p) { return Raw(key, p ? "out" : "null"); }

LogLine& LogLine::Text(const char* key, const char* field, std::size_t size)
{
    std::string quoted = "\"";
    // Reading stops at the first NUL or after size bytes, so a full field with no terminator is
    // never read past its end.
    for (std::size_t i = 0; i < size && field[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            quoted += buf;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += '"';
    return Raw(key, quoted);
}

LogLine& LogLine::Ip(const char* key, const std::uint8_t bytes[4])
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return Raw(key, buf);
}

LogLine& LogLine::Secret(const char* key) { return Raw(key, "***"); }

void LogLine::Result(const std::string& result)
{
    m_text += " -> ";
    m_text += result;
}

CallLog::~CallLog() { Close(); }

void CallLog::Open(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opening again first closes the file in use.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (path.empty())
        return;
    // O_APPEND puts each write at the end of the file, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    m_fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // On failure logging stays off: m_fd is -1, so Write drops every line.
    if (m_fd < 0)
        std::fprintf(stderr, "wallsim: cannot open the call log %s: %s\n", path.c_str(), std::strerror(errno));
}

void CallLog::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

void CallLog::Write(const LogLine& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return;
    const std::string text = line.Str() + '\n';
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(m_fd, p, left);
        // Interrupted by a signal before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // a full disk loses the line, never the call
        // A short write moves past what was written and sends the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}
