#pragma once
// Events on eventfd. The handle carries the descriptor and the reset kind in its
// value, so an event made in one loaded module can be waited on in another.
// A null or closed handle makes every call fail at once; a wait never blocks on it.
#include "WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// The most handles one WaitForMultipleObjects takes (more fail), so that
// WAIT_OBJECT_0 + i never meets WAIT_TIMEOUT.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Null on failure.
HANDLE CreateEvent(bool manualReset, bool initiallySet);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
bool CloseHandle(HANDLE event);
// WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED. An auto-reset event is consumed
// by exactly one waiter.
DWORD WaitForSingleObject(HANDLE event, DWORD milliseconds);
// Waits until any one is set: WAIT_OBJECT_0 + i for the lowest signalled i
// (only that one is consumed), WAIT_TIMEOUT, or WAIT_FAILED when a handle is
// null or closed or count is 0.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* events, DWORD milliseconds);
