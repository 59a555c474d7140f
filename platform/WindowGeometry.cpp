/*
 * Answers geometry queries by window handle through one caller-set provider, held in an atomic
 * pointer. Each query loads the pointer once and uses that provider throughout, even if another
 * thread replaces it meanwhile.
 */
#include "WindowGeometry.h"

#include <atomic>

namespace {
std::atomic<WindowGeometryProvider*> g_provider{nullptr};
}

void SetWindowGeometryProvider(WindowGeometryProvider* provider) { g_provider.store(provider); }

bool GetWindowRect(HWND window, RECT* rect)
{
    WindowGeometryProvider* provider = g_provider.load();
    if (!window || !rect || !provider)
        return false;
    // Results go to a local rectangle first, so *rect is written only when the provider succeeds.
    RECT outer{};
    if (!provider->OuterRect(window, outer))
        return false;
    *rect = outer;
    return true;
}

bool GetClientRect(HWND window, RECT* rect)
{
    WindowGeometryProvider* provider = g_provider.load();
    if (!window || !rect || !provider)
        return false;
    int width = 0;
    int height = 0;
    if (!provider->ClientSize(window, width, height))
        return false;
    *rect = RECT{0, 0, width, height};
    return true;
}

WindowGeometryAnswer GetWindowGeometry(HWND window)
{
    WindowGeometryAnswer answer;
    WindowGeometryProvider* provider = g_provider.load();
    if (!window || !provider)
        return answer;
    RECT outer{};
    int width = 0;
    int height = 0;
    // A single Geometry call, whose default runs OuterRect and then ClientSize, fills both flags.
    provider->Geometry(window, answer.hasOuter, outer, answer.hasClient, width, height);
    if (answer.hasOuter)
        answer.outer = outer;
    if (answer.hasClient)
        answer.client = RECT{0, 0, width, height};
    return answer;
}
