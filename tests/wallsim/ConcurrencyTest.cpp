// Calls from several threads at once while the library's own threads run
// camera reports and control commands, and the callback calls back in.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "WallSimTestHelpers.h"
#include "platform/Event.h"

namespace {

// Shared with the callback. calls is atomic because the library's thread increments it while the
// test thread reads it.
struct CallbackState {
    const VwApiTable* api = nullptr;
    std::atomic<int> calls{0};
};

// Calls back into the library from the callback while the other threads are calling it too.
std::int32_t CallingBack(std::int32_t type, std::int32_t id, void* context)
{
    auto* state = static_cast<CallbackState*>(context);
    CameraRecord c = {};
    state->api->GetCameraEx(id, &c);
    StreamRecord r = {};
    state->api->GetStream(id, &r);
    (void)type;
    ++state->calls;
    return 0;
}

TEST(Concurrency, ProgramThreadsCallbacksAndControlTogether)
{
    SimulatedWall wall(WallOptions(std::string(), true));
    ASSERT_TRUE(wall.Loaded()) << wall.Error();
    const VwApiTable& api = wall.Api();
    CallbackState state;
    state.api = &api;
    ASSERT_NE(api.SetCameraCallback(&CallingBack, &state), 0);
    // A 1 ms delay keeps reports on the library's thread without slowing the rounds.
    ASSERT_EQ(wall.Control().set_camera_delay(1), 1);
    std::int32_t w = 64, h = 48;
    // The size is passed by pointer, so the buffer below is sized from what the call leaves there.
    // At 64 by 48 that is 12288 bytes.
    ASSERT_NE(api.CreatePreviewSurface(&w, &h), 0);

    constexpr int kRounds = 60;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // The program's GUI-like thread: windows, settings, previews.
    threads.emplace_back([&] {
        std::vector<std::uint8_t> buf(static_cast<std::size_t>(w * h * 4));
        for (int i = 0; i < kRounds; ++i) {
            api.OpenStream(0, 0, 0);
            api.AttachStream(101, 5000 + static_cast<HWND>(i));
            StreamRecord r = StreamOf(api, 101);
            r.brightness = i;
            api.SetStream(101, &r);
            api.LockPreviewSurface(101, buf.data());
            api.UnlockPreviewSurface(101);
            api.DetachStream(101, 5000 + static_cast<HWND>(i));
            api.CloseStream(101);
        }
    });
    // The statistics thread.
    threads.emplace_back([&] {
        // The comma runs both counters for each id on every pass until stop is set.
        while (!stop)
            for (std::int32_t id : {101, 102, 205, 206, 317, 318})
                api.GetNumFrameRendered(id), api.GetNumFrameCaptured(id);
    });
    // The new-stream thread: wakes on the event and fetches the reports.
    threads.emplace_back([&] {
        const HANDLE event = api.GetNewStreamEvent();
        while (!stop) {
            // The 10 ms timeout lets the loop notice stop even when no event arrives.
            if (WaitForSingleObject(event, 10) != WAIT_OBJECT_0)
                continue;
            std::vector<StreamRecord> records(api.QueryNewStreams(nullptr));
            if (!records.empty())
                api.QueryNewStreams(records.data());
        }
    });
    // Camera work with reports on the library's thread.
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            CameraRecord c = {};
            c.async = 1;
            api.AttachCameraEx(317, &c);
            api.DetachCameraAsync(317);
            // Each round gives three callbacks: the attach report, the detach report and this
            // fired event. That is 180 over 60 rounds.
            wall.Control().fire_camera_event(4, 318);
        }
    });
    // Control from outside, through the FIFO.
    threads.emplace_back([&] {
        // Six writes of three commands each, arriving through the FIFO while the other threads
        // run.
        for (int i = 0; i < kRounds / 10; ++i)
            wall.WriteControl("report 205 rate=" + std::to_string(20 + i) + "\ncounters 102 1 2\nstatus 206 ready");
    });

    for (std::size_t i = 0; i < threads.size(); ++i) {
        // Threads 1 and 2 loop until stop, so they are joined only after the others finish and the
        // camera work is idle.
        if (i != 1 && i != 2)
            threads[i].join();
    }
    ASSERT_EQ(wall.Control().wait_camera_idle(5000), 1);
    stop = true;
    threads[1].join();
    threads[2].join();
    // The callback is cleared before state goes out of scope.
    ASSERT_NE(api.SetCameraCallback(nullptr, nullptr), 0);

    EXPECT_EQ(state.calls.load(), kRounds * 3);
    // The GUI thread closes 101 at the end of every round, so it must finish closed.
    EXPECT_EQ(wall.Control().is_stream_open(101), 0);
    // Every logged call has a result, so no call was cut off partway.
    for (const auto& c : wall.ReadLog())
        ASSERT_FALSE(c.result.empty()) << c.line;
}

}  // namespace
