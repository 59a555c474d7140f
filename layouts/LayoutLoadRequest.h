#pragma once
// A load of a layout by file name, handed from another thread to the main
// window: the requester stores the file name under the lock, raises the flag
// and waits; the main window's load handler takes the file of that name from
// the "Layouts" folder, and the flag is cleared once the handler has returned.
#include <atomic>
#include <mutex>
#include <string>

// Raised while a load by file name is pending.
extern std::atomic<bool> g_loadLayoutRequest;
// The file name of the pending load, with its extension, as received. Read and
// written only under g_layoutFileNameLock.
extern std::string g_layoutFileName;
extern std::mutex g_layoutFileNameLock;

// Stores the file name under the lock, then raises the flag.
void RequestLayoutLoad(const std::string& fileName);
// A copy of g_layoutFileName taken under the lock.
std::string RequestedLayoutFileName();

// The name and extension of a received file name: everything up to its last
// '/' or '\' is dropped (a peer may send a Windows path), so the file is
// always looked for in the "Layouts" folder itself.
std::string LayoutFileNamePart(const std::string& received);
