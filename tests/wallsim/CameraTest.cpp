// IP cameras: attach and detach, asynchronous reports on the library's own
// thread, the callback's registration, and the decoder information.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "WallSimTestHelpers.h"

namespace {

// Records what the library reports through the camera callback.
struct Recorder {
    struct Event {
        std::int32_t type;
        std::int32_t id;
        std::thread::id thread;
        std::uint32_t statusSeen;  // the stream's status as the callback read it
        CameraRecord camera;       // GetCameraEx from inside the callback, for attaches
    };

    const VwApiTable* api = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
    std::atomic<int> holdMs{0};  // a callback that takes its time
    std::atomic<bool> running{false};

    // Runs on the library's thread. context is the Recorder registered in SetUp.
    static std::int32_t Callback(std::int32_t type, std::int32_t id, void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        self->running = true;
        Event e{type, id, std::this_thread::get_id(), 0, {}};
        // The library holds no lock of its own here: calling back into it works.
        StreamRecord r = {};
        self->api->GetStream(id, &r);
        // The status is read from inside the callback, so the test can check that the library
        // updated the stream before reporting.
        e.statusSeen = r.status;
        if (type == CAMERA_EVENT_ATTACHED)
            self->api->GetCameraEx(id, &e.camera);
        // The sleep comes before the event is stored, so Count stays unchanged for the whole time
        // a held callback runs.
        if (self->holdMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(self->holdMs.load()));
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->events.push_back(e);
        }
        // running is cleared only after the event is stored, and waiters are woken only then, so a
        // woken waiter sees the new count.
        self->running = false;
        self->changed.notify_all();
        return 0;
    }

    bool WaitFor(std::size_t count, int ms = 2000)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers spurious wakeups. The result is false only if the count is still
        // short when the time runs out.
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return events.size() >= count; });
    }

    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wall.Loaded()) << wall.Error();
        recorder.api = &api;
        // The recorder is registered for every test. TearDown clears it so that no report reaches
        // the recorder after the fixture is gone.
        ASSERT_NE(api.SetCameraCallback(&Recorder::Callback, &recorder), 0);
    }
    void TearDown() override { api.SetCameraCallback(nullptr, nullptr); }

    static CameraRecord Camera(bool async)
    {
        CameraRecord c = {};
        c.async = async ? 1 : 0;
        c.type = 2;
        // Octets are packed low byte first, giving 192.168.1.20.
        c.ip = 192u | 168u << 8 | 1u << 16 | 20u << 24;
        c.format = FORMAT_H264;
        std::strcpy(c.user, "operator");
        std::strcpy(c.password, "s3cret");
        c.channel = 1;
        return c;
    }

    bool Connected(std::int32_t id) { return StreamOf(api, id).status & STATUS_CAMERA_CONNECTED; }

    // wall is declared first so that it exists when api is bound to wall.Api(), and it is
    // destroyed after recorder.
    SimulatedWall wall;
    const VwApiTable& api = wall.Api();
    Recorder recorder;
};

TEST_F(CameraTest, AsyncAttachReportsLaterOnTheLibrarysThreadAndConnects)
{
    // A 100 ms delay keeps the report back long enough for the checks just after the attach.
    ASSERT_EQ(wall.Control().set_camera_delay(100), 1);
    CameraRecord c = Camera(true);
    ASSERT_EQ(api.AttachCameraEx(317, &c), 1);
    // An async attach returns 1 at once, but the connected bit is set only with its report.
    EXPECT_FALSE(Connected(317));  // not before the report
    EXPECT_EQ(recorder.Count(), 0u);

    ASSERT_TRUE(recorder.WaitFor(1));
    // Reading events without the lock relies on no further report arriving until the detach.
    const Recorder::Event e = recorder.events[0];
    EXPECT_EQ(e.type, CAMERA_EVENT_ATTACHED);
    EXPECT_EQ(e.id, 317);
    EXPECT_NE(e.thread, std::this_thread::get_id());
    EXPECT_TRUE(e.statusSeen & STATUS_CAMERA_CONNECTED);
    EXPECT_STREQ(e.camera.user, "operator");
    EXPECT_EQ(e.camera.width, 1920);  // the library reports the resolution
    EXPECT_EQ(e.camera.height, 1080);
    EXPECT_TRUE(Connected(317));

    ASSERT_EQ(api.DetachCameraAsync(317), 1);
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.events[1].type, CAMERA_EVENT_DETACHED);
    EXPECT_FALSE(recorder.events[1].statusSeen & STATUS_CAMERA_CONNECTED);
    EXPECT_FALSE(Connected(317));
    // The record stays readable after the detach.
    CameraRecord back = {};
    EXPECT_EQ(api.GetCameraEx(317, &back), 1);
    EXPECT_EQ(back.ip, c.ip);
}

TEST_F(CameraTest, SyncAttachAndDetachActAtOnceAndReportOnlyWithTheSwitch)
{
    CameraRecord c = Camera(false);
    ASSERT_EQ(api.AttachCameraEx(318, &c), 1);
    EXPECT_TRUE(Connected(318));
    ASSERT_EQ(api.DetachCamera(318), 1);
    EXPECT_FALSE(Connected(318));
    // The wait for idle ensures that no report is still pending before the count is taken as zero.
    ASSERT_EQ(wall.Control().wait_camera_idle(2000), 1);
    EXPECT_EQ(recorder.Count(), 0u);

    // With synchronous reports switched on, the same attach and detach report both events, in call
    // order.
    ASSERT_EQ(wall.Control().set_sync_camera_reports(1), 1);
    ASSERT_EQ(api.AttachCameraEx(318, &c), 1);
    ASSERT_EQ(api.DetachCamera(318), 1);
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.events[0].type, CAMERA_EVENT_ATTACHED);
    EXPECT_EQ(recorder.events[1].type, CAMERA_EVENT_DETACHED);
}

TEST_F(CameraTest, SilentSwitchCompletesWithoutReporting)
{
    ASSERT_EQ(wall.Control().set_camera_silent(1), 1);
    CameraRecord c = Camera(true);
    ASSERT_EQ(api.AttachCameraEx(317, &c), 1);
    // An async detach on 318, which has no camera attached, still returns 1.
    ASSERT_EQ(api.DetachCameraAsync(318), 1);
    ASSERT_EQ(wall.Control().wait_camera_idle(2000), 1);
    // In silent mode the attach still connects, and only the report is dropped.
    EXPECT_TRUE(Connected(317));
    EXPECT_EQ(recorder.Count(), 0u);
    // Events fired on purpose still reach the callback.
    ASSERT_EQ(wall.Control().fire_camera_event(CAMERA_EVENT_ATTACH_ENDED, 317), 1);
    EXPECT_TRUE(recorder.WaitFor(1));
}

TEST_F(CameraTest, AnyEventTypeForAnyIdCanBeFired)
{
    // Neither the event type nor the id is checked before delivery, and the event still arrives on
    // the library's thread.
    ASSERT_EQ(wall.Control().fire_camera_event(77, 9999), 1);
    ASSERT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(recorder.events[0].type, 77);
    EXPECT_EQ(recorder.events[0].id, 9999);
    EXPECT_NE(recorder.events[0].thread, std::this_thread::get_id());
}

TEST_F(CameraTest, ClearingTheCallbackWaitsForTheRunningOneAndStopsFurtherOnes)
{
    recorder.holdMs = 300;
    ASSERT_EQ(wall.Control().set_camera_delay(0), 1);
    ASSERT_EQ(wall.Control().fire_camera_event(CAMERA_EVENT_ATTACHED, 317), 1);
    // The test waits until the held callback is inside its 300 ms sleep before clearing it.
    ASSERT_TRUE(WaitUntil([&] { return recorder.running.load(); }));

    // Clearing must block until the running callback has returned. That is why running is already
    // false and exactly one event is counted.
    ASSERT_NE(api.SetCameraCallback(nullptr, nullptr), 0);
    EXPECT_FALSE(recorder.running.load());
    EXPECT_EQ(recorder.Count(), 1u);

    recorder.holdMs = 0;
    CameraRecord c = Camera(true);
    ASSERT_EQ(api.AttachCameraEx(317, &c), 1);
    // Both the attach report and this fired event would count if a callback were still registered.
    ASSERT_EQ(wall.Control().fire_camera_event(5, 317), 1);
    ASSERT_EQ(wall.Control().wait_camera_idle(2000), 1);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(Connected(317));  // the work is done, only the report is gone
}

TEST_F(CameraTest, OnlyIpInputsTakeCamerasAndHaveDecoders)
{
    CameraRecord c = Camera(true);
    // Stream 101 is not an IP input and a null record is refused. Stream 205 refuses detaching in
    // both forms.
    EXPECT_EQ(api.AttachCameraEx(101, &c), 0);
    EXPECT_EQ(api.AttachCameraEx(317, nullptr), 0);
    EXPECT_EQ(api.DetachCameraAsync(205), 0);
    EXPECT_EQ(api.DetachCamera(205), 0);
    CameraRecord back;
    // The 0x21 fill shows that a refused call writes nothing into the output record.
    std::memset(&back, 0x21, sizeof back);
    EXPECT_EQ(api.GetCameraEx(101, &back), 0);
    EXPECT_EQ(back.type, 0x21212121);

    SmdInfoRecord smd;
    std::memset(&smd, 0x21, sizeof smd);
    EXPECT_EQ(api.GetSMD(101, &smd), 0);
    EXPECT_EQ(smd.versionMajor, 0x21212121);
    // GetSMD on the IP input fills in a serial built from the id, the version and the decoder's
    // address.
    ASSERT_NE(api.GetSMD(317, &smd), 0);
    EXPECT_STREQ(smd.serial, "SMD-317");
    EXPECT_EQ(smd.versionMajor, 1);
    const std::uint8_t ip[4] = {10, 0, 2, 10};
    EXPECT_EQ(std::memcmp(smd.ip, ip, 4), 0);

    ASSERT_EQ(wall.Control().wait_camera_idle(2000), 1);
    EXPECT_EQ(recorder.Count(), 0u);
}

}  // namespace
