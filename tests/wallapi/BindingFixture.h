#pragma once
// A binding on a simulated wall: the wall's environment in a temporary folder,
// window geometry from a table, and the binding loading the library itself.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/WindowGeometry.h"
#include "tests/support/CallLogReader.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/SimulatedWall.h"
#include "tests/support/TempDir.h"
#include "tests/support/WallSimClient.h"
#include "wallapi/vwAPIClass.h"

// Windows as the toolkit would report them: outer rectangle and client size.
class FakeGeometry : public WindowGeometryProvider {
public:
    void Add(HWND window, RECT outer) { m_outer[window] = outer; }
    void Add(HWND window, RECT outer, int clientWidth, int clientHeight)
    {
        m_outer[window] = outer;
        m_client[window] = {clientWidth, clientHeight};
    }
    void Remove(HWND window)
    {
        m_outer.erase(window);
        m_client.erase(window);
    }
    bool OuterRect(HWND window, RECT& rect) override
    {
        ++lookups[window];
        return Outer(window, rect);
    }
    bool ClientSize(HWND window, int& width, int& height) override
    {
        ++lookups[window];
        return Client(window, width, height);
    }
    void Geometry(HWND window, bool& hasOuter, RECT& rect, bool& hasClient, int& width, int& height) override
    {
        ++lookups[window];
        hasOuter = Outer(window, rect);
        hasClient = Client(window, width, height);
    }

    // How often each window was looked up (a read of both at once counts once).
    std::map<HWND, int> lookups;

private:
    bool Outer(HWND window, RECT& rect) const
    {
        auto it = m_outer.find(window);
        if (it == m_outer.end())
            return false;
        rect = it->second;
        return true;
    }
    bool Client(HWND window, int& width, int& height) const
    {
        auto it = m_client.find(window);
        if (it != m_client.end()) {
            width = it->second.first;
            height = it->second.second;
            return true;
        }
        auto outer = m_outer.find(window);
        if (outer == m_outer.end())
            return false;
        width = outer->second.right - outer->second.left;
        height = outer->second.bottom - outer->second.top;
        return true;
    }

    std::map<HWND, RECT> m_outer;
    std::map<HWND, std::pair<int, int>> m_client;
};

// A clock the test moves by hand: 1000 ticks per second.
struct FakeClock {
    inline static std::atomic<std::int64_t> now{0};  // milliseconds
    static std::chrono::steady_clock::time_point Now()
    {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now.load()));
    }
};

class BindingTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // Starts a binding on tests/walls/<wall> ("" for the built-in wall).
    void Start(const std::string& wall = "mixed-inputs.ini", bool fakeClock = false)
    {
        SetEnvironment(wall);
        SetWindowGeometryProvider(&geometry);
        if (fakeClock)
            vwAPIClass::SetFrameClock(FakeClock::Now);
        binding = std::make_unique<vwAPIClass>();
        vwAPIClass::SetFrameClock(nullptr);
        if (g_vwModule) {
            ASSERT_TRUE(sim.Resolve());
        }
    }

    void Stop()
    {
        binding.reset();
        if (m_ahead) {
            dlclose(m_ahead);
            m_ahead = nullptr;
        }
        SetWindowGeometryProvider(nullptr);
        m_environment.Restore();
    }

    // Runs a control command line on tests/walls/<wall> before the binding
    // exists: the library is loaded ahead of it (and stays loaded until Stop),
    // so that what the command queues waits for the binding's start-up.
    bool CommandBeforeStart(const std::string& wall, const std::string& line)
    {
        SetEnvironment(wall);
        if (!m_ahead)
            m_ahead = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        auto command = m_ahead ? reinterpret_cast<int (*)(const char*)>(dlsym(m_ahead, "wallsim_command")) : nullptr;
        return command && command(line.c_str()) == 1;
    }

    // The simulated wall's environment, as Start sets it.
    void SetEnvironment(const std::string& wall)
    {
        m_environment.Set("WALLSIM_CONFIG", wall.empty() ? "" : TestWallPath(wall));
        m_environment.Set("WALLSIM_LOG", m_dir.File("calls.log"));
        m_environment.Set("PANOPLY_VWAPI_LIBRARY", LibraryPath());
    }
    std::string LibraryPath() const { return m_library.empty() ? WallLibraryPath("ksvvwd") : m_library; }

    void UseLibrary(const std::string& name) { m_library = WallLibraryPath(name); }

    std::vector<LoggedCall> Log() const { return ReadCallLog(m_dir.File("calls.log")); }
    // The calls logged from the given position on.
    std::vector<LoggedCall> LogFrom(std::size_t first) const
    {
        std::vector<LoggedCall> all = Log();
        if (first >= all.size())
            return {};
        return std::vector<LoggedCall>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    }
    std::size_t Mark() const { return Log().size(); }
    // The names of the calls since the mark, without the statistics thread's counter reads.
    std::vector<std::string> NamesFrom(std::size_t mark) const
    {
        std::vector<std::string> names;
        for (const LoggedCall& call : LogFrom(mark)) {
            if (call.name != "GetNumFrameRendered" && call.name != "GetNumFrameCaptured" &&
                call.name != "GetNewStreamEvent")
                names.push_back(call.name);
        }
        return names;
    }
    std::vector<LoggedCall> CallsSince(std::size_t mark, const std::string& name) const
    {
        return CallsNamed(LogFrom(mark), name);
    }

    // A window at the given desktop rectangle, known to the geometry table.
    HWND Window(HWND handle, RECT outer)
    {
        geometry.Add(handle, outer);
        return handle;
    }

    StreamRecord Record(int index) const { return binding->GetStreamRecord(index); }

    FakeGeometry geometry;
    std::unique_ptr<vwAPIClass> binding;
    WallSimClient sim;

private:
    TempDir m_dir;
    std::string m_library;
    void* m_ahead = nullptr;  // the library loaded ahead of the binding
    EnvironmentGuard m_environment;
};
