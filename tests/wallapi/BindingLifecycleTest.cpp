/*
 * Drives the binding through start-up, use and shutdown against the simulated wall library,
 * judging it by the library's call log. It covers the calls start-up makes and their order for
 * walls of several shapes, what walls without outputs or inputs leave out, how shutdown detaches
 * cameras and waits for their reports, how camera reports move the pending counts, and the
 * desktop, preview surface and stream id queries. Each test starts through BindingTest::Start and
 * mostly compares the calls logged after a mark, so only the step under test is judged.
 */
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <thread>

#include "BindingFixture.h"
#include "platform/Event.h"
#include "wallapi/VwApiLoader.h"
#include "wallsim/TestPattern.h"

namespace {

// Returns a copy of names with every entry equal to name removed, in the same order; the shutdown
// test uses it to drop GetCameraEx reads, so its comparison covers only the other calls.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& name)
{
    std::vector<std::string> kept;
    for (const std::string& n : names)
        if (n != name)
            kept.push_back(n);
    return kept;
}

}  // namespace

// The default wall mixed-inputs.ini has two engines, two boards, two FPGAs and five streams, and
// every count and id below comes from it.
TEST_F(BindingTest, InitReadsTheWholeWallInOrder)
{
    Start();
    ASSERT_EQ(g_vwAPI, binding.get());
    EXPECT_EQ(binding->m_engineCount, 2u);
    EXPECT_EQ(binding->m_boardCount, 2u);
    EXPECT_EQ(binding->m_fpgaCount, 2u);
    // An assertion, not an expectation, because the loops below read records 0 to 4.
    ASSERT_EQ(binding->m_streamCount, 5u);
    EXPECT_EQ(binding->m_desktop.width, 3840);
    EXPECT_EQ(binding->m_desktop.height, 1080);
    EXPECT_STREQ(binding->m_boards[1].serial, "KSV-IPD-000202");
    const std::int32_t ids[] = {101, 205, 206, 317, 318};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Record(i).id, ids[i]);
    EXPECT_NE(binding->GetStreamsChangedEvent(), nullptr);
    EXPECT_GT(binding->m_previewWidth, 0);
    EXPECT_GT(binding->m_previewHeight, 0);

    std::vector<LoggedCall> log = Log();
    ASSERT_FALSE(log.empty());
    // The desktop mode goes first, in a record carrying nothing else.
    EXPECT_EQ(log[0].name, "SetDesktop");
    // 0x800 lies in the 0xC00 field that DesktopModeAndOverlayDepth masks, where the static mode
    // sends 0x400 instead.
    EXPECT_EQ(log[0].Num("flags"), 0x800);
    EXPECT_EQ(log[0].Num("width"), 0);
    EXPECT_EQ(log[0].Num("height"), 0);

    // Each table is asked for twice: once with a null buffer for its count, then once more to fill
    // it.
    std::vector<std::string> expected = {"SetDesktop",     "GetEngines",     "GetEngines",    "GetDesktop",
                                         "GetInputBoards", "GetInputBoards", "GetInputFPGAs", "GetInputFPGAs",
                                         "QueryStreams",   "QueryStreams"};
    for (int i = 0; i < 5; ++i) {
        expected.push_back("GetStreamAttribute");
        expected.push_back("GetStreamAttribute");
    }
    expected.push_back("CreatePreviewSurface");
    expected.push_back("SetCameraCallback");
    EXPECT_EQ(NamesFrom(0), expected);

    // Attributes are asked by stream id, never by index.
    std::vector<LoggedCall> attributes = CallsNamed(log, "GetStreamAttribute");
    ASSERT_EQ(attributes.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(attributes[2 * i].Num("id"), ids[i]);
        // Each stream's pair of reads is attribute 23 then 24, and it is asked by the stream's id
        // from ids, never by its index 0 to 4.
        EXPECT_EQ(attributes[2 * i].Num("attribute"), 23);
        EXPECT_EQ(attributes[2 * i + 1].Num("attribute"), 24);
    }
    std::vector<LoggedCall> preview = CallsNamed(log, "CreatePreviewSurface");
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].Num("width"), 320);
    EXPECT_EQ(preview[0].Num("height"), 240);
}

// Every call of a start-up, with its arguments and answer, in order: what the
// library is asked for a wall of each shape. The worker threads' polling runs
// beside it and is left out; the new-stream thread asks for its event once.
TEST_F(BindingTest, StartUpAsksTheLibraryTheSameCallsInTheSameOrder)
{
    // Every start-up opens with this exact line; log lines read as the call's name, its arguments
    // and then its answer after the arrow.
    const std::vector<std::string> desktop = {
        "SetDesktop width=0 height=0 reserved1=0 reserved2=0 flags=0x800 colorKey=0,0,0 -> 1"};
    std::vector<std::string> attributes;
    for (int id : {101, 205, 206, 317, 318}) {
        attributes.push_back("GetStreamAttribute id=" + std::to_string(id) + " attribute=23 value=out -> 1");
        attributes.push_back("GetStreamAttribute id=" + std::to_string(id) + " attribute=24 value=out -> 1");
    }
    // Concatenates the parts in order, so each case's expected list is made of the shared pieces
    // plus its own.
    const auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The log shows the callback and its context as raw addresses; the loop below rewrites a
    // matching registration into this form.
    const std::vector<std::string> callback = {"SetCameraCallback callback=function context=binding -> 1"};
    // The fills of the mixed wall, answering with their counts or, in one case, 1.
    const auto mixedWall = [&](const std::string& engines, const std::string& boards, const std::string& fpgas,
                               const std::string& streams) {
        return join(
            {desktop,
             {"GetEngines engines=null -> 2", "GetEngines engines=out -> " + engines, "GetDesktop desktop=out -> 1",
              "GetInputBoards boards=null -> 2", "GetInputBoards boards=out -> " + boards,
              "GetInputFPGAs fpgas=null -> 2", "GetInputFPGAs fpgas=out -> " + fpgas, "QueryStreams streams=null -> 5",
              "QueryStreams streams=out -> " + streams},
             attributes,
             {"CreatePreviewSurface width=320 height=240 -> 1"},
             callback});
    };
    struct Case {
        const char* name;
        const char* wall;
        const char* beforeStart;  // a control command for the wall before the binding starts
        std::vector<std::string> calls;
        bool published;
        std::uint32_t engines, boards, fpgas, streams;
    };
    // In the second case the fills answer 1, yet the binding's counts stay 2, 2, 2 and 5, taken
    // from the count calls.
    const Case cases[] = {
        {"outputs, boards, FPGAs and inputs", "mixed-inputs.ini", nullptr, mixedWall("2", "2", "2", "5"), true, 2, 2, 2,
         5},
        // The count is the one asked for: a fill's answer does not size a table.
        {"fills that answer one record", "mixed-inputs.ini", "fill-answer one", mixedWall("1", "1", "1", "1"), true, 2,
         2, 2, 5},
        {"no output", "no-gpu.ini", nullptr, join({desktop, {"GetEngines engines=null -> 0"}}), false, 0, 0, 0, 0},
        {"an output, no boards and no inputs", "no-inputs.ini", nullptr,
         join({desktop,
               {"GetEngines engines=null -> 1", "GetEngines engines=out -> 1", "GetDesktop desktop=out -> 1",
                "GetInputBoards boards=null -> 0", "GetInputFPGAs fpgas=null -> 0", "QueryStreams streams=null -> 0"},
               callback}),
         true, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log file lasts across cases, so the mark keeps earlier cases' calls out of this
        // one's comparison.
        const std::size_t mark = Mark();
        if (c.beforeStart) {
            ASSERT_TRUE(CommandBeforeStart(c.wall, c.beforeStart));
        }
        Start(c.wall);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(g_vwAPI == binding.get(), c.published);
        EXPECT_EQ(binding->m_engineCount, c.engines);
        EXPECT_EQ(binding->m_boardCount, c.boards);
        EXPECT_EQ(binding->m_fpgaCount, c.fpgas);
        EXPECT_EQ(binding->m_streamCount, c.streams);

        // The new-stream thread asks for the library's event once, after the
        // inputs were read; a wall without inputs has no such thread.
        const auto eventAsks = [&] { return CallsSince(mark, "GetNewStreamEvent").size(); };
        // The new-stream thread runs on its own, so the test polls for up to ten seconds for its
        // one request; a wall without streams skips the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (c.streams != 0 && eventAsks() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<LoggedCall> log = LogFrom(mark);
        EXPECT_EQ(eventAsks(), c.streams != 0 ? 1u : 0u);
        // Indexes of the last attribute read and of the event request; the request must come after
        // every attribute read.
        std::size_t lastAttribute = 0, event = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].name == "GetStreamAttribute")
                lastAttribute = i;
            if (log[i].name == "GetNewStreamEvent")
                event = i;
        }
        if (c.streams != 0) {
            EXPECT_GT(event, lastAttribute);
        }

        // The camera callback is the binding's, with the binding as its context.
        char self[32];
        // The binding's address in the log's hex form, used to recognise the binding as the
        // callback's context.
        std::snprintf(self, sizeof self, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(binding.get()));
        std::vector<std::string> calls;
        // CallsWithoutPolling drops the worker threads' reads; only a registration with a real
        // callback and this binding as context is rewritten, so any other context leaves the raw
        // line and fails the comparison.
        for (const LoggedCall& call : CallsWithoutPolling(log)) {
            if (call.name == "SetCameraCallback" && call.Arg("callback") != "null" && call.Arg("context") == self)
                calls.push_back("SetCameraCallback callback=function context=binding -> " + call.result);
            else
                calls.push_back(call.line);
        }
        EXPECT_EQ(calls, c.calls) << CallLines(log);
        // Stopping per case releases the binding and any library loaded ahead, and restores the
        // environment for the next wall.
        Stop();
    }
}

TEST_F(BindingTest, WallWithoutGpuOutputStaysUnpublishedAndReleasesTheLibraryAtDestruction)
{
    Start("no-gpu.ini");
    EXPECT_EQ(g_vwAPI, nullptr);
    EXPECT_NE(g_vwModule, nullptr);  // loaded until the destructor
    EXPECT_EQ(NamesFrom(0), (std::vector<std::string>{"SetDesktop", "GetEngines"}));
    binding.reset();
    // Destruction alone unloads the library, and FreeVWAPI is the only call it adds to the log.
    EXPECT_EQ(g_vwModule, nullptr);
    EXPECT_EQ(NamesFrom(0), (std::vector<std::string>{"SetDesktop", "GetEngines", "FreeVWAPI"}));
}

TEST_F(BindingTest, WallWithoutInputsHasNoThreadsButRegistersTheCallback)
{
    Start("no-inputs.ini");
    ASSERT_EQ(g_vwAPI, binding.get());
    EXPECT_EQ(binding->m_streamCount, 0u);
    // With no inputs there is no streams-changed event, no preview surface (width 0) and neither
    // worker thread.
    EXPECT_EQ(binding->GetStreamsChangedEvent(), nullptr);
    EXPECT_EQ(binding->m_previewWidth, 0);
    EXPECT_FALSE(binding->m_statsThread.joinable());
    EXPECT_FALSE(binding->m_newStreamThread.joinable());
    std::vector<std::string> names = NamesFrom(0);
    EXPECT_EQ(CallsNamed(Log(), "GetNewStreamEvent").size(), 0u);
    EXPECT_EQ(CallsNamed(Log(), "CreatePreviewSurface").size(), 0u);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "SetCameraCallback");

    // Automatic prescale needs an input to be turned on for.
    binding->SetAutoPrescale(true);
    // The request is dropped: the flag stays false.
    EXPECT_FALSE(binding->m_autoPrescale);

    std::size_t mark = Mark();
    binding->Shutdown();
    EXPECT_EQ(g_vwAPI, nullptr);
    // Shutdown unregisters the callback with a null callback (logged as 0), releases the preview
    // surface and frees the library, in that order.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetCameraCallback", "ReleasePreviewSurface", "FreeVWAPI"}));
    EXPECT_EQ(CallsSince(mark, "SetCameraCallback")[0].Num("callback"), 0);
}

TEST_F(BindingTest, DestructorWithoutShutdownStillUnregistersTheCallback)
{
    Start("no-inputs.ini");
    std::size_t mark = Mark();
    binding.reset();
    // Unlike Shutdown, the destructor sends no ReleasePreviewSurface here, only the unregistration
    // and FreeVWAPI.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetCameraCallback", "FreeVWAPI"}));
    EXPECT_EQ(CallsSince(mark, "SetCameraCallback")[0].Num("callback"), 0);
}

TEST_F(BindingTest, ShutdownDetachesConnectedCamerasAndWaitsForTheirReports)
{
    Start();
    // Input 3 (id 317) has its camera connected; input 4 has none.
    ASSERT_TRUE(Record(3).status & STATUS_CAMERA_CONNECTED);
    ASSERT_FALSE(Record(4).status & STATUS_CAMERA_CONNECTED);
    // The simulated camera delays its report by the value set here, so a shutdown that waits for
    // the report takes at least about that long.
    sim.set_camera_delay(100);
    std::size_t mark = Mark();
    auto started = std::chrono::steady_clock::now();
    binding->Shutdown();
    auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(g_vwAPI, nullptr);
    EXPECT_EQ(binding->m_streamCount, 0u);
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
    EXPECT_GE(took, std::chrono::milliseconds(90));  // waited for the report
    EXPECT_LT(took, std::chrono::seconds(5));
    std::vector<std::string> names = Without(NamesFrom(mark), "GetCameraEx");
    EXPECT_EQ(names, (std::vector<std::string>{"DetachCameraAsync", "SetCameraCallback", "ReleasePreviewSurface",
                                               "FreeVWAPI"}));
    // Only input 3 has a connected camera, so exactly one detach is sent, for id 317, and it goes
    // out before the callback is unregistered.
    EXPECT_EQ(CallsSince(mark, "DetachCameraAsync")[0].Num("id"), 317);
    EXPECT_EQ(g_vwModule, nullptr);
}

TEST_F(BindingTest, ShutdownGivesUpOnUnreportedCameraWorkAfterTenSeconds)
{
    Start();
    // The camera never reports, so Shutdown waits out its whole limit, accepted between 9.9 and 13
    // seconds, and still frees the library.
    sim.set_camera_silent(1);
    auto started = std::chrono::steady_clock::now();
    binding->Shutdown();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds(9900));
    EXPECT_LT(took, std::chrono::milliseconds(13000));
    // The unanswered operation stays counted: nothing brings the count back down.
    EXPECT_EQ(binding->m_pendingCamera.load(), 1);
    EXPECT_EQ(g_vwModule, nullptr);
}

TEST_F(BindingTest, SecondBindingStaysInactiveAndLeavesTheLibraryLoaded)
{
    Start();
    {
        // g_vwAPI already holds the first binding, so this one reads nothing from the library and
        // its destruction frees nothing.
        vwAPIClass second;
        EXPECT_EQ(second.m_streamCount, 0u);
        EXPECT_EQ(g_vwAPI, binding.get());
    }
    EXPECT_NE(g_vwModule, nullptr);
    EXPECT_EQ(g_vwAPI, binding.get());
    EXPECT_EQ(CallsNamed(Log(), "FreeVWAPI").size(), 0u);
    // The library still answers after the second binding is gone.
    EXPECT_EQ(binding->GetStream(0), 1);  // still talking to a loaded library
}

TEST_F(BindingTest, RefusedLibraryLeavesTheBindingInactive)
{
    UseLibrary("ksvvwd_missing");  // lacks an entry point
    // The library lacks an entry point, so loading is refused: nothing is published, no module is
    // kept and no streams are read.
    Start();
    EXPECT_EQ(g_vwAPI, nullptr);
    EXPECT_EQ(g_vwModule, nullptr);
    EXPECT_EQ(binding->m_streamCount, 0u);
    binding->Shutdown();  // harmless without a library
    EXPECT_FALSE(binding->IsStreamReady(0));
}

TEST_F(BindingTest, CameraEventsCountPendingWork)
{
    Start();
    // An id no input carries changes nothing.
    sim.fire_camera_event(CAMERA_EVENT_ATTACHED, 999);
    // wait_camera_idle returns 1 once the simulated library has delivered every queued event.
    ASSERT_EQ(sim.wait_camera_idle(2000), 1);
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
    EXPECT_EQ(binding->m_pendingAttach.load(), 0);

    // More reports than accepted work drive the counts below zero; the done events are set.
    sim.fire_camera_event(CAMERA_EVENT_ATTACH_ENDED, 318);
    sim.fire_camera_event(CAMERA_EVENT_DETACHED, 318);
    sim.fire_camera_event(3, 318);  // no meaning of its own: only the overall count
    ASSERT_EQ(sim.wait_camera_idle(2000), 1);
    EXPECT_EQ(binding->m_pendingAttach.load(), -1);
    EXPECT_EQ(binding->m_pendingDetach.load(), -1);
    EXPECT_EQ(binding->m_pendingCamera.load(), -3);
    // With both counts at or below zero, the done events are set, so a wait with a zero timeout
    // returns at once.
    EXPECT_EQ(WaitForSingleObject(binding->m_cameraDone, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(binding->m_attachDone, 0), WAIT_OBJECT_0);

    // The next accepted operation raises the count from its negative value.
    CameraRecord camera = {};
    camera.async = 1;
    camera.type = 2;
    // Acceptance raises attach from -1 to 0 and the overall count from -3 to -2; the report then
    // lowers them again, back to -1 and -3.
    ASSERT_TRUE(binding->AttachCameraEx(4, &camera));
    ASSERT_EQ(sim.wait_camera_idle(2000), 1);
    EXPECT_EQ(binding->m_pendingAttach.load(), -1);
    EXPECT_EQ(binding->m_pendingCamera.load(), -3);
}

TEST_F(BindingTest, AttachReportRereadsTheCameraRecord)
{
    Start();
    std::size_t mark = Mark();
    CameraRecord camera = {};
    camera.async = 1;
    camera.type = 2;
    camera.ip = 0x0A0B0C0D;
    std::snprintf(camera.password, sizeof camera.password, "%s", "never-logged");
    ASSERT_TRUE(binding->AttachCameraEx(4, &camera));
    // Both counts are 1 as soon as the attach is accepted, before any report.
    EXPECT_EQ(binding->m_pendingAttach.load(), 1);
    EXPECT_EQ(binding->m_pendingCamera.load(), 1);
    // The attach report sets m_attachDone once the attach count is back to 0.
    ASSERT_EQ(WaitForSingleObject(binding->m_attachDone, 2000), WAIT_OBJECT_0);
    ASSERT_EQ(sim.wait_camera_idle(2000), 1);
    EXPECT_EQ(binding->m_pendingAttach.load(), 0);
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
    std::vector<LoggedCall> reads = CallsSince(mark, "GetCameraEx");
    ASSERT_EQ(reads.size(), 1u);
    // The report causes exactly one reread, for input 4's id 318, and the record then carries the
    // address the camera was attached with.
    EXPECT_EQ(reads[0].Num("id"), 318);
    EXPECT_EQ(binding->GetCameraRecord(4).ip, 0x0A0B0C0Du);
    // The camera password must appear in no logged call.
    for (const LoggedCall& call : Log())
        EXPECT_EQ(call.line.find("never-logged"), std::string::npos) << call.line;
}

TEST_F(BindingTest, DesktopModeAndOverlayDepth)
{
    Start();
    // The flags are saved so that the overlay depth checks can toggle bits and then restore them
    // before the mode tests.
    std::uint32_t flags = binding->m_desktop.flags;
    EXPECT_EQ(binding->GetDesktopMode(), DESKTOP_DYNAMIC_XY);
    EXPECT_EQ(binding->GetOverlayDepth(), 32);
    binding->m_desktop.flags |= DESKFLAG_16BIT;
    EXPECT_EQ(binding->GetOverlayDepth(), 16);  // 16 wins when both are set
    binding->m_desktop.flags &= ~(DESKFLAG_16BIT | DESKFLAG_32BIT);
    // With neither depth bit set, the depth is 0.
    EXPECT_EQ(binding->GetOverlayDepth(), 0);
    binding->m_desktop.flags = flags;

    std::size_t mark = Mark();
    // Mode 6 is refused and leaves nothing to apply.
    EXPECT_FALSE(binding->SetDesktopMode(6));
    EXPECT_FALSE(binding->m_desktopDirty);
    EXPECT_TRUE(binding->ApplyDesktop());  // nothing changed: nothing sent
    EXPECT_TRUE(NamesFrom(mark).empty());

    EXPECT_TRUE(binding->SetDesktopMode(DESKTOP_STATIC_XY));
    EXPECT_TRUE(binding->m_desktopDirty);
    EXPECT_TRUE(NamesFrom(mark).empty());  // nothing sent until applied
    EXPECT_TRUE(binding->ApplyDesktop());
    EXPECT_FALSE(binding->m_desktopDirty);
    // Applying sends SetDesktop and then rereads the desktop with GetDesktop.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"SetDesktop", "GetDesktop"}));
    EXPECT_EQ(CallsSince(mark, "SetDesktop")[0].Num("flags") & 0xC00, 0x400);
    EXPECT_EQ(binding->GetDesktopMode(), DESKTOP_STATIC_XY);
    EXPECT_EQ(binding->m_desktop.width, 3840);  // the library kept its size
}

TEST_F(BindingTest, PreviewSurfaceSizesAndFills)
{
    Start();
    std::int32_t width = binding->m_previewWidth;
    std::int32_t height = binding->m_previewHeight;
    // A null width is refused with 0, and the granted size stays as it was.
    EXPECT_EQ(binding->CreatePreviewSurface(nullptr, &height), 0);
    EXPECT_EQ(binding->m_previewWidth, width);

    // A null buffer asks only for the byte count: width times height times 4, e.g. 320 by 240
    // gives 307200.
    int bytes = binding->LockPreviewSurface(0, nullptr, 0);
    ASSERT_EQ(bytes, width * height * 4);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes));
    // A buffer one byte short is refused before the library writes into it.
    std::size_t mark = Mark();
    EXPECT_EQ(binding->LockPreviewSurface(0, buffer.data(), buffer.size() - 1), 0);
    // No library call is made for the short buffer.
    EXPECT_TRUE(CallsSince(mark, "LockPreviewSurface").empty());
    EXPECT_NE(binding->LockPreviewSurface(0, buffer.data(), buffer.size()), 0);
    EXPECT_NE(binding->UnlockPreviewSurface(0), 0);
    // Index 5 is past the five streams and -1 is below them; both are refused with a null buffer
    // or a real one.
    EXPECT_EQ(binding->LockPreviewSurface(5, nullptr, 0), 0);
    EXPECT_EQ(binding->LockPreviewSurface(-1, nullptr, 0), 0);
    EXPECT_EQ(binding->LockPreviewSurface(5, buffer.data(), buffer.size()), 0);

    // The library may grant another size; the binding keeps what it granted.
    sim.set_preview_grant(200, 100);
    std::int32_t askW = 320, askH = 240;
    EXPECT_NE(binding->CreatePreviewSurface(&askW, &askH), 0);
    EXPECT_EQ(binding->m_previewWidth, 200);
    EXPECT_EQ(binding->m_previewHeight, 100);
    sim.set_preview_refuse(1);
    // A refused surface resets the kept size to 0 by 0.
    EXPECT_EQ(binding->CreatePreviewSurface(&askW, &askH), 0);
    EXPECT_EQ(binding->m_previewWidth, 0);
    EXPECT_EQ(binding->m_previewHeight, 0);
}

TEST_F(BindingTest, LockFillsTheBufferWithTheInputsPictureInOneCall)
{
    Start();
    const std::int32_t width = binding->m_previewWidth;
    const std::int32_t height = binding->m_previewHeight;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Input 1 is stream 205: the count, then the fill, as a preview window does it.
    const std::size_t bytes = static_cast<std::size_t>(binding->LockPreviewSurface(1, nullptr, 0));
    ASSERT_EQ(bytes, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The buffer is prefilled with 0xEE so that pixels the library left unwritten would fail the
    // colour checks.
    std::vector<std::uint8_t> buffer(bytes, 0xEE);
    std::size_t mark = Mark();
    ASSERT_NE(binding->LockPreviewSurface(1, buffer.data(), buffer.size()), 0);
    binding->UnlockPreviewSurface(1);

    // One library call, with the buffer: no second count.
    std::vector<LoggedCall> locks = CallsSince(mark, "LockPreviewSurface");
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].Num("id"), 205);
    EXPECT_NE(locks[0].Arg("buffer"), "null");
    // Blue, green, red, unused; rows top first.
    for (std::int32_t y : {0, height / 2, height - 1}) {
        for (std::int32_t x : {0, width / 3, width - 1}) {
            const PatternColour expected = TestPatternPixel(205, width, height, x, y);
            // Byte offset of pixel (x, y) in rows of width pixels of four bytes each, e.g. width
            // 320, x 1, y 2 gives (640 + 1) * 4 = 2564.
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            EXPECT_EQ(buffer[at], expected.b) << x << "," << y;
            EXPECT_EQ(buffer[at + 1], expected.g) << x << "," << y;
            EXPECT_EQ(buffer[at + 2], expected.r) << x << "," << y;
        }
    }
}

TEST_F(BindingTest, FindStreamIndexMapsIdsBack)
{
    Start();
    EXPECT_EQ(binding->FindStreamIndex(317), 3u);
    EXPECT_EQ(binding->FindStreamIndex(101), 0u);
    // 3 is an index, not any stream's id, so the lookup answers 0xFFFFFFFF.
    EXPECT_EQ(binding->FindStreamIndex(3), 0xFFFFFFFFu);
}
