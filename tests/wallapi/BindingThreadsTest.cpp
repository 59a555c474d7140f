// The binding's tables under the threads that share them: the GUI thread's
// setters and attachments, the new-stream thread's merges, the statistics
// ticks, camera reports from the library's thread and a remote client's reads.
// Meant to be run under the thread sanitizer as well.
#include <atomic>
#include <thread>

#include "BindingFixture.h"

TEST_F(BindingTest, SharedTablesStayWholeUnderEveryThread)
{
    Start();
    std::atomic<bool> stop{false};
    std::atomic<int> lostSettings{0};
    std::atomic<int> tornRecords{0};

    // The library's changed-stream reports, merged on the binding's new-stream thread.
    std::thread reports([&] {
        while (!stop) {
            sim.report_stream(101);
            sim.report_stream(205);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Camera reports for known and unknown ids, on the library's own thread.
    std::thread cameras([&] {
        while (!stop) {
            sim.fire_camera_event(CAMERA_EVENT_ATTACHED, 317);
            sim.fire_camera_event(CAMERA_EVENT_DETACHED, 999);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Statistics ticks faster than the binding's own thread makes them.
    std::thread stats([&] {
        while (!stop) {
            binding->UpdateFrameStats();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // A remote client reading records and rates.
    std::thread remote([&] {
        while (!stop) {
            for (int i = 0; i < 5; ++i) {
                StreamRecord record = binding->GetStreamRecord(i);
                // Brightness and its valid bit are written together.
                if (record.brightness > 50 && !(record.colorValid & COLOR_VALID_BRIGHTNESS))
                    ++tornRecords;
                binding->GetRenderedFps(i);
                binding->GetCapturedFps(i);
                binding->GetCameraRecord(i);
                binding->IsStreamReady(i);
            }
        }
    });

    // The GUI thread: windows come and go, settings change.
    HWND window = Window(1001, RECT{0, 0, 640, 480});
    HWND other = Window(1002, RECT{2000, 0, 2640, 480});
    // Input 3 (id 317) takes its camera with its window while the library reports on that id.
    HWND decoder = Window(1003, RECT{0, 500, 640, 980});
    CameraRecord camera = {};
    camera.type = 2;
    for (int round = 0; round < 300; ++round) {
        binding->AttachWindow(0, window, 0, 0, 0, 0);
        binding->AttachWindow(1, other, 0, 0, 100, 100);
        binding->AttachWindowEx(3, decoder, 0, 0, 0, 0, &camera);
        binding->SetBrightness(0, 51 + round % 40);
        binding->ApplyStream(0);
        if (binding->GetStreamRecord(0).brightness != 51 + round % 40)
            ++lostSettings;
        binding->SetDecimation(1, 10);
        binding->UpdateOutputBounds(0, 0, 0, 3000, 100);
        binding->SetStreamDescription(0, "shared");
        if (round % 3 == 0) {
            binding->DetachWindow(0, window);
            binding->DetachWindow(1, other);
            binding->DetachWindow(3, decoder);
        }
    }
    stop = true;
    reports.join();
    cameras.join();
    stats.join();
    remote.join();

    EXPECT_EQ(lostSettings.load(), 0);
    EXPECT_EQ(tornRecords.load(), 0);
    EXPECT_EQ(binding->m_streamCount, 5u);
}

// A changed input the library reported before the binding started is merged by
// the new-stream thread as soon as it runs, and its event still tells the
// streams-changed thread.
TEST_F(BindingTest, ReportQueuedBeforeStartUpReachesTheStreamsChangedEvent)
{
    ASSERT_TRUE(CommandBeforeStart("mixed-inputs.ini", "report 101 width=1920 height=1080"));
    // Start-up's last steps are slow: the new-stream thread merges the report first.
    ASSERT_TRUE(CommandBeforeStart("mixed-inputs.ini", "delay CreatePreviewSurface 300"));
    Start();
    HANDLE changed = binding->GetStreamsChangedEvent();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(WaitForSingleObject(changed, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(Record(0).width, 1920);
    std::int32_t changes = 0;
    binding->GetSourceChangeCount(0, &changes);
    EXPECT_EQ(changes, 1);
}
