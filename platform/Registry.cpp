// The registry on INI files (see Registry.h).
#include "Registry.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "RegistryFile.h"
#include "SpecialFolders.h"

// A handle's own object: only its address and root count; the rest is kept
// in the table of open keys, so that a closed or foreign handle is refused.
struct RegistryKey {
    bool machine;
};

namespace {

// The two roots are static objects, so their fixed addresses serve as handles that Resolve and
// RegCloseKey recognise by comparison alone, without any entry in the table.
RegistryKey g_currentUser{false};
RegistryKey g_localMachine{true};

// What a handle stands for: the root, the key path below it, and the access it was opened with,
// which RegCreateKeyExA and RegSetValueExA check before they write.
struct OpenKey {
    bool machine = false;
    std::string path;  // normalised; "" for a root
    DWORD access = 0;
};

struct RegistryState {
    std::mutex lock;
    // Keyed by the handle's address; NewHandle adds entries and RegCloseKey removes them, both
    // under lock.
    std::map<HKEY, OpenKey> open;  // handles from RegOpenKeyExA and RegCreateKeyExA
};

// A function-local static, so the table and its mutex are built on first use, whatever order the
// static objects of other files start up in.
RegistryState& State()
{
    static RegistryState state;
    return state;
}

// The key behind a handle, copied out: the file work that follows needs no
// lock of the table, as the files have their own (see RegistryFileUpdate).
bool Resolve(HKEY key, OpenKey& out)
{
    // Roots are answered without the lock and with an empty path: the user's root gets every
    // right, the machine's only KEY_READ.
    if (key == &g_currentUser || key == &g_localMachine) {
        out.machine = key == &g_localMachine;
        out.path.clear();
        out.access = out.machine ? KEY_READ : KEY_ALL_ACCESS;
        return true;
    }
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.open.find(key);
    if (it == state.open.end())
        return false;
    out = it->second;
    return true;
}

// Each call allocates a distinct object, so two opens of the same key give two handles, each
// needing its own RegCloseKey, which alone frees it.
HKEY NewHandle(const OpenKey& key)
{
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    HKEY handle = new RegistryKey{key.machine};
    state.open[handle] = key;
    return handle;
}

std::string SubPath(const OpenKey& parent, const char* subKey)
{
    return NormaliseKeyPath(parent.path + "\\" + (subKey ? subKey : ""));
}

// Bytes below 0x20 and DEL count; a null text has none.
bool HasControlCharacter(const char* text)
{
    for (; text && *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

// A decimal number from 0 to 4294967295, nothing else.
bool ParseDword(const std::string& text, DWORD& out)
{
    // No sign or blank is accepted, but leading zeros are ("007" gives 7); the bound is checked
    // after each digit in 64 bits, so "4294967296" fails at its last digit and no longer text can
    // overflow the sum.
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull)
            return false;
    }
    out = static_cast<DWORD>(value);
    return true;
}

bool RootFilePath(bool machine, std::string& path)
{
    std::string folder;
    if (machine)
        folder = GetMachineConfigFolder();
    else if (!GetUserConfigFolder(folder))
        return false;
    // A folder of "/" gives an empty prefix, so the path begins with a single '/'. Only the user's
    // folder can be unknown.
    path = (folder == "/" ? std::string() : folder) + "/Kestrova/registry.ini";
    return true;
}

// A root's file as it is now. A file that cannot be known holds no keys.
LSTATUS LoadRoot(bool machine, RegistryDocument& document)
{
    std::string file;
    if (!RootFilePath(machine, file))
        return ERROR_FILE_NOT_FOUND;
    bool exists = false;
    // Whether the file exists is not needed: a missing file loads as an empty document, and the
    // caller then finds the key or value absent.
    return LoadRegistryFile(file, document, exists) ? ERROR_SUCCESS : ERROR_READ_FAULT;
}

// Changes the current user's file under its lock: edit changes the document
// and returns whether there is anything to write.
template <typename Edit>
LSTATUS UpdateUserFile(Edit edit)
{
    std::string file;
    if (!RootFilePath(false, file))
        return ERROR_PATH_NOT_FOUND;
    // update holds the folder lock from here until it is destroyed at return, so the read, the
    // edit and the write form one step that no other writer can interleave with.
    RegistryFileUpdate update(file);
    if (!update.Ok())
        return ERROR_WRITE_FAULT;
    // When edit reports no change, nothing is written and the result is still ERROR_SUCCESS.
    if (edit(update.Document()) && !update.Save())
        return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

bool RegistryFilePath(HKEY root, std::string& path)
{
    // Any other handle, including one from RegOpenKeyExA, is refused.
    if (root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE)
        return false;
    return RootFilePath(root == HKEY_LOCAL_MACHINE, path);
}

int RemoveLeftUserRegistryTemporaries()
{
    std::string file;
    return RootFilePath(false, file) ? RemoveLeftRegistryTemporaries(file) : 0;
}

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, DWORD access, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey parent;
    if (!Resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    // Write rights are refused before the file is read, so the local machine rejects them even for
    // a key that does not exist.
    if (parent.machine && (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)))
        return ERROR_ACCESS_DENIED;
    // A path with a control character cannot name a stored key, so it reads as absent rather than
    // invalid.
    if (HasControlCharacter(subKey))
        return ERROR_FILE_NOT_FOUND;
    const OpenKey opened{parent.machine, SubPath(parent, subKey), access};

    // The root's file is read anew at each call; a handle keeps no copy, so later calls see
    // changes made by other processes.
    RegistryDocument document;
    if (const LSTATUS status = LoadRoot(opened.machine, document); status != ERROR_SUCCESS)
        return status;
    if (!document.HasKey(opened.path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(opened);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* dataSize)
{
    OpenKey opened;
    if (!Resolve(key, opened))
        return ERROR_INVALID_HANDLE;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    if (!valueName || !*valueName)
        return ERROR_FILE_NOT_FOUND;

    RegistryDocument document;
    if (const LSTATUS status = LoadRoot(opened.machine, document); status != ERROR_SUCCESS)
        return status;
    std::string text;
    DWORD value = 0;
    // A stored text that is not a DWORD reads as absent, the same as a missing line.
    if (!document.FindValue(opened.path, valueName, text) || !ParseDword(text, value))
        return ERROR_FILE_NOT_FOUND;

    if (type)
        *type = REG_DWORD;
    if (data) {
        // On ERROR_MORE_DATA data is left untouched: *dataSize 2 gives back 4. With data null only
        // type and size are filled in.
        if (*dataSize < sizeof value) {
            *dataSize = sizeof value;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, &value, sizeof value);
    }
    if (dataSize)
        *dataSize = sizeof value;
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD /*reserved*/, const char* /*className*/, DWORD /*options*/,
                        DWORD access, const void* /*security*/, HKEY* result, DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey parent;
    if (!Resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    // Only the parent handle's rights are checked; the new handle stores access as given.
    if (parent.machine || !(parent.access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    if (HasControlCharacter(subKey))
        return ERROR_INVALID_PARAMETER;
    const OpenKey created{false, SubPath(parent, subKey), access};

    bool added = false;
    // added is set inside the edit, under the file's lock, so disposition reflects the file as it
    // was when locked; an existing key causes no write.
    const LSTATUS status = UpdateUserFile([&](RegistryDocument& document) {
        added = document.AddKey(created.path);
        return added;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = added ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(created);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD dataSize)
{
    OpenKey opened;
    if (!Resolve(key, opened))
        return ERROR_INVALID_HANDLE;
    // A root has an empty path, so even the user's root, which has every right, cannot hold
    // values.
    if (opened.machine || opened.path.empty() || !(opened.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (type != REG_DWORD || !data || dataSize != sizeof(DWORD) || !valueName || !IsStorableValueName(valueName))
        return ERROR_INVALID_PARAMETER;
    DWORD value = 0;
    // Copied, as data need not be aligned for a DWORD.
    std::memcpy(&value, data, sizeof value);

    // Stored as decimal text, the form ParseDword reads back; the edit always returns true, so
    // every call rewrites the file.
    return UpdateUserFile([&](RegistryDocument& document) {
        document.SetValue(opened.path, valueName, std::to_string(value));
        return true;
    });
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    RegistryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.open.find(key);
    if (it == state.open.end())
        return ERROR_INVALID_HANDLE;
    state.open.erase(it);
    // The object is deleted under the lock after its entry is gone, so no Resolve can find it in
    // between.
    delete key;
    return ERROR_SUCCESS;
}

bool ReadRegistryDword(const char* keyPath, const char* valueName, DWORD& out)
{
    // The user's root comes first, so its value overrides the machine's; each handle is closed
    // before the next root is tried.
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status =
            RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (status == ERROR_SUCCESS) {
            out = value;
            return true;
        }
    }
    return false;
}
