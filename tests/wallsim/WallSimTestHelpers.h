#pragma once
// Small helpers shared by the simulated wall's tests.
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/support/SimulatedWall.h"
#include "wallapi/VwCodes.h"

// Every stream record the wall lists.
inline std::vector<StreamRecord> AllStreams(const VwApiTable& api)
{
    std::vector<StreamRecord> records(api.QueryStreams(nullptr));
    if (!records.empty())
        api.QueryStreams(records.data());
    return records;
}

// The record of one stream id, as GetStream returns it.
inline StreamRecord StreamOf(const VwApiTable& api, std::int32_t id)
{
    StreamRecord r = {};
    api.GetStream(id, &r);
    return r;
}

// Polls until done() or the time is up; the last answer of done().
template <typename Done>
bool WaitUntil(Done done, int milliseconds = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline SimulatedWall::Options WallOptions(const std::string& wallFile = std::string(), bool control = false)
{
    SimulatedWall::Options o;
    o.config = wallFile.empty() ? std::string() : TestWallPath(wallFile);
    o.control = control;
    return o;
}
