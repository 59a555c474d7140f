/*
 * Drives the binding's input-timing lookup, its custom input-mode list, per-board IP input modes
 * and its camera attach and detach against the simulated library. Each test marks the call log,
 * acts through the binding, then checks the logged library calls and what the binding reads back.
 * The last test puts a recorder in the loaded function table's AttachCameraEx slot to see the
 * record the library is handed, and puts the library's entry back at the end.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "BindingFixture.h"
#include "platform/Event.h"
#include "wallapi/VwApiLoader.h"

TEST_F(BindingTest, TimingTableRowsAreSentAsStored)
{
    Start();
    struct Case {
        std::int32_t width, height, refresh;
        bool found;
        std::int64_t fourth, fifth;  // horizontal frequency first, then the pixel clock
    } cases[] = {
        {1024, 768, 60, true, 48000, 65000000}, {1024, 768, 43, true, 36000, 44900000},
        {640, 480, 60, true, 31000, 25175000},  {1600, 1200, 85, true, 100006, 229500000},
        {1024, 768, 50, false, 0, 0},           {-1, 0, 0, false, 0, 0},  // the table's end matches nothing
    };
    for (const Case& c : cases) {
        std::size_t mark = Mark();
        // SetInputTiming returns whether width, height and refresh match a row; only a match sends
        // one SetInputMode, on board 0, input 0.
        EXPECT_EQ(binding->SetInputTiming(0, c.width, c.height, c.refresh), c.found) << c.width << "x" << c.height;
        std::vector<LoggedCall> sent = CallsSince(mark, "SetInputMode");
        ASSERT_EQ(sent.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(sent[0].Num("board"), 0);
            EXPECT_EQ(sent[0].Num("input"), 0);
            EXPECT_EQ(sent[0].Num("width"), c.width);
            // The row's fourth column is compared with the argument logged as pixelClock and the
            // fifth with hFrequency, so the values must arrive in the row's own order.
            EXPECT_EQ(sent[0].Num("pixelClock"), c.fourth);
            EXPECT_EQ(sent[0].Num("hFrequency"), c.fifth);
        }
    }
    EXPECT_FALSE(binding->SetInputTiming(9, 1024, 768, 60));
}

TEST_F(BindingTest, CustomInputModeList)
{
    Start();
    // An empty list is not extended: it is started by replacing it.
    std::size_t mark = Mark();
    // With no list yet, the add after a reset sends nothing, so LoadInputModeList finds no modes
    // and the count stays 0.
    EXPECT_TRUE(binding->ResetInputModeList());
    EXPECT_TRUE(binding->AddInputMode(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_EQ(CallsSince(mark, "SetInputModeList").size(), 1u);  // only the reset
    EXPECT_FALSE(binding->LoadInputModeList());
    EXPECT_EQ(binding->m_modeCount, 0u);

    // ReplaceInputModeList starts the list with one mode; the add makes it two, read back in the
    // order they were given.
    EXPECT_TRUE(binding->ReplaceInputModeList(1920, 1080, 60, 148500000, 67500, 88, 44, 148, 4, 5, 36));
    EXPECT_TRUE(binding->AddInputMode(1280, 720, 50, 74250000, 37500, 440, 40, 220, 5, 5, 20));
    ASSERT_TRUE(binding->LoadInputModeList());
    ASSERT_EQ(binding->m_modeCount, 2u);
    InputModeRecord mode = {};
    ASSERT_TRUE(binding->GetInputMode(&mode, 1));
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.pixelClock, 74250000);
    EXPECT_EQ(mode.vBackPorch, 20);
    EXPECT_FALSE(binding->GetInputMode(&mode, 2));

    sim.force_result("SetInputModeList", 2);
    EXPECT_FALSE(binding->ResetInputModeList());  // only exactly 1 is success
}

TEST_F(BindingTest, ModeListsStayWholeWhenTheFillAnswersSuccessAlone)
{
    Start();
    // With the simulator's fill answer set this way, the third add must still resend the two
    // stored modes, read back from the library, in one SetInputModeList call.
    ASSERT_EQ(sim.set_fill_answer_one(1), 1);
    EXPECT_TRUE(binding->ReplaceInputModeList(1920, 1080, 60, 148500000, 67500, 88, 44, 148, 4, 5, 36));
    EXPECT_TRUE(binding->AddInputMode(1280, 720, 50, 74250000, 37500, 440, 40, 220, 5, 5, 20));
    std::size_t mark = Mark();
    EXPECT_TRUE(binding->AddInputMode(800, 600, 60, 40000000, 37900, 40, 128, 88, 1, 4, 23));
    // The list read back is sent whole with the new mode behind it.
    std::vector<LoggedCall> sent = CallsSince(mark, "SetInputModeList");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Num("count"), 3);
    EXPECT_EQ(sent[0].Num("mode0.width"), 1920);
    EXPECT_EQ(sent[0].Num("mode1.width"), 1280);
    EXPECT_EQ(sent[0].Num("mode2.width"), 800);

    ASSERT_TRUE(binding->LoadInputModeList());
    ASSERT_EQ(binding->m_modeCount, 3u);
    const std::int32_t widths[] = {1920, 1280, 800};
    for (std::uint32_t i = 0; i < 3; ++i) {
        InputModeRecord mode = {};
        ASSERT_TRUE(binding->GetInputMode(&mode, i));
        EXPECT_EQ(mode.width, widths[i]) << i;
    }
}

TEST_F(BindingTest, IpInputModesOfBoards)
{
    Start();
    std::size_t mark = Mark();
    // Each set sends one SetIPInputMode, with different logged codes for IP_MODE_MEGAPIXEL and for
    // the value 9; after the value 9 the board reads back IP_MODE_D1.
    binding->SetIPInputMode(2, IP_MODE_MEGAPIXEL);
    binding->SetIPInputMode(2, 9);
    std::vector<LoggedCall> sent = CallsSince(mark, "SetIPInputMode");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Num("code"), 0x888);
    EXPECT_EQ(sent[1].Num("code"), 0x884);
    EXPECT_EQ(binding->GetIPInputMode(2), IP_MODE_D1);
    binding->SetIPInputMode(2, IP_MODE_DYNAMIC);
    EXPECT_EQ(binding->GetIPInputMode(2), IP_MODE_DYNAMIC);
    EXPECT_EQ(binding->GetIPInputMode(77), IP_MODE_D1);  // a board the library does not know
}

TEST_F(BindingTest, CameraAttachAndDetachCounts)
{
    Start();
    CameraRecord camera = {};
    camera.type = 2;
    // Synchronous: no count.
    ASSERT_TRUE(binding->AttachCameraEx(4, &camera));
    // A synchronous attach stores the record at once and leaves the pending-camera count at 0.
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
    EXPECT_EQ(binding->GetCameraRecord(4).type, 2);

    // A refused attach changes nothing.
    sim.force_result("AttachCameraEx", 0);
    // Asynchronous and refused: the count must stay 0 and m_cameraDone stay signalled, so waiting
    // on it returns at once, and the stored type stays 2.
    camera.async = 1;
    camera.type = 3;
    EXPECT_FALSE(binding->AttachCameraEx(4, &camera));
    EXPECT_EQ(binding->m_pendingCamera.load(), 0);
    EXPECT_EQ(WaitForSingleObject(binding->m_cameraDone, 0), WAIT_OBJECT_0);
    EXPECT_EQ(binding->GetCameraRecord(4).type, 2);
    sim.clear_forced_result("AttachCameraEx");

    // Asynchronous detach: counted until its report arrives; the record stays.
    sim.set_camera_delay(200);
    // With the simulated report delayed by 200 ms, m_detachDone is unsignalled right after the
    // call and signalled within 3000 ms, when the count is back to 0.
    EXPECT_NE(binding->DetachCamera(4, true), 0);
    EXPECT_EQ(binding->m_pendingDetach.load(), 1);
    EXPECT_EQ(WaitForSingleObject(binding->m_detachDone, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(binding->m_detachDone, 3000), WAIT_OBJECT_0);
    EXPECT_EQ(binding->m_pendingDetach.load(), 0);
    EXPECT_EQ(binding->GetCameraRecord(4).type, 2);

    std::size_t mark = Mark();
    EXPECT_NE(binding->DetachCamera(4, false), 0);
    EXPECT_EQ(CallsSince(mark, "DetachCamera").size(), 1u);
    EXPECT_EQ(binding->m_pendingDetach.load(), 0);
}

namespace {

// Stands between the binding and the library's camera attach: keeps what the
// library was handed and where, then lets the library answer.
struct HandedCamera {
    // Static members, because the table slot holds a plain function pointer that cannot carry
    // state; library is the entry the recorder forwards to.
    inline static PFN_AttachCameraEx library = nullptr;
    inline static const CameraRecord* where = nullptr;
    inline static std::string password;
    static std::int32_t Attach(std::int32_t id, CameraRecord* camera)
    {
        where = camera;
        // strnlen bounded by the field's size copies the password even if the field holds no
        // terminator.
        password.assign(camera->password, strnlen(camera->password, sizeof camera->password));
        // The pointer kept in where is read again after this call returns, to see what the copy
        // holds then.
        return library(id, camera);
    }
};

bool AllZero(const CameraRecord& record)
{
    // Compares every byte of the record rather than field by field, so any byte left over counts.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; });
}

}  // namespace

// The library gets the password in a copy of the record, which holds nothing
// once the call has returned; the binding keeps the record it was given.
TEST_F(BindingTest, CameraCopyHandedToTheLibraryIsWipedAfterTheCall)
{
    Start();
    ASSERT_NE(g_vwFunctions.AttachCameraEx, nullptr);
    HandedCamera::library = g_vwFunctions.AttachCameraEx;
    // Both attach paths below, AttachCameraEx and AttachWindowEx with a camera, must reach the
    // library through this slot for where to be set.
    g_vwFunctions.AttachCameraEx = HandedCamera::Attach;
    CameraRecord camera = {};
    camera.type = 2;
    std::strcpy(camera.user, "viewer");
    std::strcpy(camera.password, "s3cret-word");

    const std::function<void()> attaches[] = {
        [&] { EXPECT_TRUE(binding->AttachCameraEx(4, &camera)); },
        [&] {
            binding->AttachWindowEx(4, Window(4001, RECT{0, 0, 640, 480}), 0, 0, 0, 0, &camera);
        },
    };
    for (std::size_t i = 0; i < std::size(attaches); ++i) {
        HandedCamera::where = nullptr;
        HandedCamera::password.clear();
        attaches[i]();
        ASSERT_NE(HandedCamera::where, nullptr) << "attach " << i;
        // The record handed over must be a copy, hold the password during the call and be all zero
        // once the call returns, while the binding's stored record and the caller's both keep the
        // password.
        EXPECT_NE(HandedCamera::where, &camera) << "attach " << i << ": the caller's own record";
        EXPECT_EQ(HandedCamera::password, "s3cret-word") << "attach " << i;
        EXPECT_TRUE(AllZero(*HandedCamera::where)) << "attach " << i;
        EXPECT_STREQ(binding->GetCameraRecord(4).password, "s3cret-word") << "attach " << i;
        EXPECT_STREQ(camera.password, "s3cret-word") << "attach " << i;
    }
    g_vwFunctions.AttachCameraEx = HandedCamera::library;
}
