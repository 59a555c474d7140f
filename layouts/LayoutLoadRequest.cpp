/*
 * The pending load lives in shared state: the name is written and read only under the lock.
 */
#include "LayoutLoadRequest.h"

std::atomic<bool> g_loadLayoutRequest{false};
std::string g_layoutFileName;
std::mutex g_layoutFileNameLock;

void RequestLayoutLoad(const std::string& fileName)
{
    {
        std::lock_guard<std::mutex> guard(g_layoutFileNameLock);
        g_layoutFileName = fileName;
    }
    // The flag is raised only after the name is stored and the lock is released, so a thread that
    // sees it finds the new name.
    g_loadLayoutRequest = true;
}

std::string RequestedLayoutFileName()
{
    std::lock_guard<std::mutex> guard(g_layoutFileNameLock);
    return g_layoutFileName;
}

std::string LayoutFileNamePart(const std::string& received)
{
    // Both separators are searched, so "C:\L\a.sav" gives "a.sav", and a name that ends in a
    // separator gives "".
    const std::string::size_type separator = received.find_last_of("/\\");
    return separator == std::string::npos ? received : received.substr(separator + 1);
}
