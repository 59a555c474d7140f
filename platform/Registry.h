#pragma once
// The registry, as a key/value store in INI files (see RegistryFile.h for the
// text): the current user's in $XDG_CONFIG_HOME/Kestrova/registry.ini
// (default ~/.config), the local machine's in the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg) under the same name. The folders are
// looked up at each call. The local machine's file is only ever read.
//
// Values are DWORDs, stored as decimal numbers; a stored text that is not a
// decimal number from 0 to 4294967295 reads as absent. Key paths are relative
// to the handle they are opened from; leading, trailing and doubled '\' do not
// count. All calls are thread-safe; a write replaces the whole file at once.
#include <cstdint>
#include <string>
#include "WinTypes.h"

struct RegistryKey;  // opaque
using HKEY = RegistryKey*;
using LSTATUS = std::int32_t;
using BYTE = unsigned char;

// The two roots. They need not (and cannot) be closed.
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;  // no such key or value
constexpr LSTATUS ERROR_PATH_NOT_FOUND = 3;  // the user's folder cannot be known
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;   // writing the local machine, or a key opened for reading
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;  // a null, closed or unknown handle
constexpr LSTATUS ERROR_WRITE_FAULT = 29;    // the current user's file cannot be written
constexpr LSTATUS ERROR_READ_FAULT = 30;     // a file exists but cannot be read
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;  // the buffer is too small; its size is set

// Access rights (only KEY_SET_VALUE and KEY_CREATE_SUB_KEY are examined).
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr DWORD REG_DWORD = 4;

// Opens an existing key (one that has a section, or a key below it has one).
// access with KEY_SET_VALUE or KEY_CREATE_SUB_KEY under the local machine:
// ERROR_ACCESS_DENIED. options are ignored.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result);

// Reads a DWORD value: type (when given) gets REG_DWORD; with data, *dataSize
// must be at least 4 (else ERROR_MORE_DATA) and gets 4. Only dataSize (data
// null) asks for the size; neither asks whether the value exists.
// ERROR_FILE_NOT_FOUND when the value is absent, its text is not a decimal
// number, or name is null or empty (a key's default value is not kept).
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);

// Opens a key of the current user, making it when missing; disposition (when
// given) gets REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Under the local
// machine: ERROR_ACCESS_DENIED. A key path with a control character:
// ERROR_INVALID_PARAMETER. className, options and security are ignored.
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, const char* className, DWORD options,
                        DWORD access, const void* security, HKEY* result, DWORD* disposition);

// Sets a DWORD value (type REG_DWORD, 4 bytes of data) on a key opened with
// KEY_SET_VALUE; the key's section is made when missing. A name that a line
// "Name=Value" cannot hold (empty, with '=' or a control character, blanks
// at either end, starting with ';', '#' or '['), another type or size:
// ERROR_INVALID_PARAMETER. A root itself holds no values: ERROR_ACCESS_DENIED.
LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Closes a handle from RegOpenKeyExA or RegCreateKeyExA; a root: ERROR_SUCCESS.
LSTATUS RegCloseKey(HKEY key);

// A DWORD under keyPath, looked for first under the current user and then
// under the local machine: the first root whose key opens and holds the value
// decides; a key that opens without the value does not end the search.
bool ReadRegistryDword(const char* keyPath, const char* valueName, DWORD& out);

// Removes the temporary files that a run killed while it wrote the current
// user's file left beside it (RemoveLeftRegistryTemporaries, under the file's
// lock); start-up calls it. Returns how many were removed.
int RemoveLeftUserRegistryTemporaries();

// The file that holds a root's keys; false when it cannot be known (the
// current user's without $XDG_CONFIG_HOME and $HOME) or root is not a root.
bool RegistryFilePath(HKEY root, std::string& path);
