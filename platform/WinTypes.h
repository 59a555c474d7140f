#pragma once
// Basic types that the wall code shares with the video-wall library's interface.
#include <cstdint>

using DWORD = std::uint32_t;
using HANDLE = void*;        // a kernel object: here always an event (see Event.h)
using HMODULE = void*;       // a loaded shared library
using HWND = unsigned long;  // the X11 window id of a top-level window; 0 = none

constexpr DWORD INFINITE = 0xFFFFFFFFu;
