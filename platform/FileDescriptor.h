#pragma once
// Whole reads and writes on a file descriptor, carried on across the
// interruptions of a signal (EINTR).
#include <cstddef>
#include <string>

// Writes all size bytes; false when a write fails or writes nothing.
bool WriteAll(int fd, const char* data, std::size_t size);
inline bool WriteAll(int fd, const std::string& text) { return WriteAll(fd, text.data(), text.size()); }

// Appends everything up to the end of the file to text; false when a read
// fails (text then holds what came before the failure).
bool ReadAll(int fd, std::string& text);
