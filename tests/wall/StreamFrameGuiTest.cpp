// Stream windows on the simulated wall: what construction asks of the binding,
// the attach of a new window, the close, the border toggle, and the handlers
// once the binding is gone.
#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/GpuLabels.h"
#include "wall/StreamFrame.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"

namespace {

// Input 0 of the mixed wall: id 101, 1600 x 1200 at 60 Hz. Input 2: id 206.
constexpr int kInput = 0;
constexpr std::int32_t kId = 101;
constexpr int kOtherInput = 2;
constexpr std::uint32_t kPrescaleBits = SETTING_PRESCALE_X | SETTING_PRESCALE_Y;

StreamFrame* Construct(int input, int rate, int prescaleWidth, int prescaleHeight, bool show = true)
{
    return new StreamFrame(nullptr, wxID_ANY, wxString::Format("Input %d", input), wxPoint(300, 300), wxSize(320, 240),
                           static_cast<std::uint32_t>(input), rate, prescaleWidth, prescaleHeight, 0, 0, 0, 0, show);
}

std::vector<LoggedCall> Named(const std::vector<LoggedCall>& calls, const std::string& name)
{
    return CallsNamed(calls, name);
}

class StreamFrameTest : public WallWindowTest {};

TEST_F(StreamFrameTest, NewWindowOpensSetsAndAttachesItsStreamUnderItsX11Id)
{
    Start();
    const std::size_t mark = Mark();
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(640, 480));
    const HWND handle = frame->GetHWND();
    ASSERT_NE(handle, 0u);

    const std::vector<LoggedCall> calls = CallsFrom(mark);
    EXPECT_EQ(CallNames(calls), (std::vector<std::string>{"OpenStream", "SetStream", "AttachStream"}));
    const std::vector<LoggedCall> attach = Named(calls, "AttachStream");
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].Num("id"), kId);
    EXPECT_EQ(attach[0].Arg("window"), std::to_string(handle));
    const std::vector<LoggedCall> set = Named(calls, "SetStream");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].Arg("outputBounds"), "0,0,1920,1080");
    EXPECT_EQ(set[0].Num("settings") & SETTING_HIDDEN, 0);

    ASSERT_EQ(g_frameList.GetCount(), 1u);
    EXPECT_EQ(g_frameList.GetFirst()->GetData(), frame);
    EXPECT_EQ(MapState(handle), "IsViewable");
    EXPECT_FALSE(frame->m_bordered);
    EXPECT_EQ(frame->GetWindowStyleFlag() & (wxBORDER_NONE | wxFRAME_TOOL_WINDOW), wxBORDER_NONE | wxFRAME_TOOL_WINDOW);
    EXPECT_EQ(frame->GetName(), "frame");
}

// What a second window of the input asks for, against what the first left.
struct ConstructionCase {
    const char* name;
    int firstRate, firstWidth, firstHeight;  // the window already on the input
    int setDecimation;                       // then set directly when not 0
    int rate, width, height;                 // the new window
    bool sends;                              // a record goes to the library at construction
    std::function<void(const StreamRecord&)> check;
};

TEST_F(StreamFrameTest, ConstructionSetsClearsOrKeepsDecimationAndPrescale)
{
    const std::vector<ConstructionCase> cases = {
        {"source rate keeps another window's decimation", 30, 0, 0, 0, 60, 0, 0, false,
         [](const StreamRecord& r) {
             EXPECT_EQ(r.decimation, 30);
             EXPECT_NE(r.settings & SETTING_DECIMATION, 0u);
         }},
        {"rate 0 clears a decimation", 30, 0, 0, 0, 0, 0, 0, true,
         [](const StreamRecord& r) {
             EXPECT_EQ(r.decimation, 0);
             EXPECT_EQ(r.settings & SETTING_DECIMATION, 0u);
         }},
        {"rate 0 with decimation equal to the source rate sends nothing", 0, 0, 0, 60, 0, 0, 0, false,
         [](const StreamRecord& r) { EXPECT_EQ(r.decimation, 60); }},
        {"another rate sets the decimation", 0, 0, 0, 0, 25, 0, 0, true,
         [](const StreamRecord& r) {
             EXPECT_EQ(r.decimation, 25);
             EXPECT_NE(r.settings & SETTING_DECIMATION, 0u);
         }},
        {"rate 0 on an undecimated input sends the record all the same", 0, 0, 0, 0, 0, 0, 0, true,
         [](const StreamRecord& r) { EXPECT_EQ(r.settings & SETTING_DECIMATION, 0u); }},
        // From here on the new window asks for the source rate: no decimation change.
        {"a new complete size sets the prescale", 0, 0, 0, 0, 60, 640, 480, true,
         [](const StreamRecord& r) {
             EXPECT_EQ(r.prescaleWidth, 640);
             EXPECT_EQ(r.prescaleHeight, 480);
             EXPECT_EQ(r.settings & kPrescaleBits, kPrescaleBits);
         }},
        {"size 0 x 0 clears a prescale", 0, 640, 480, 0, 60, 0, 0, true,
         [](const StreamRecord& r) { EXPECT_EQ(r.settings & kPrescaleBits, 0u); }},
        {"half a size leaves the prescale", 0, 640, 480, 0, 60, 640, 0, false,
         [](const StreamRecord& r) {
             EXPECT_EQ(r.prescaleWidth, 640);
             EXPECT_EQ(r.prescaleHeight, 480);
             EXPECT_EQ(r.settings & kPrescaleBits, kPrescaleBits);
         }},
        {"the same size sends nothing", 0, 640, 480, 0, 60, 640, 480, false,
         [](const StreamRecord& r) { EXPECT_EQ(r.settings & kPrescaleBits, kPrescaleBits); }},
    };
    for (const ConstructionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(640, 480), c.firstRate, c.firstWidth, c.firstHeight);
        if (c.setDecimation)
            g_vwAPI->SetDecimation(kInput, c.setDecimation);
        const std::size_t mark = Mark();
        StreamFrame* second = Construct(kInput, c.rate, c.width, c.height);
        g_frameList.Append(second);
        const std::vector<LoggedCall> sent = Named(CallsFrom(mark), "SetStream");
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
        const StreamRecord record = Record(kInput);
        c.check(record);
        if (c.sends && !sent.empty()) {
            EXPECT_EQ(sent[0].Num("decimation"), record.decimation);
            EXPECT_EQ(sent[0].Num("settings"), record.settings);
        }
        EXPECT_EQ(second->m_frameRate, c.rate);
        EXPECT_EQ(second->m_prescaleWidth, c.width);
        EXPECT_EQ(second->m_prescaleHeight, c.height);
        Stop();
    }
}

TEST_F(StreamFrameTest, ConstructionMarksTheStreamHiddenOrVisibleAndCoversTheWallInTestMode)
{
    Start();
    g_frameList.Append(Construct(kInput, 0, 0, 0, false));
    EXPECT_NE(Record(kInput).settings & SETTING_HIDDEN, 0u);
    g_frameList.Append(Construct(kInput, 0, 0, 0, true));
    EXPECT_EQ(Record(kInput).settings & SETTING_HIDDEN, 0u);
    EXPECT_EQ(Record(kInput).settings & SETTING_OUTPUT_BOUNDS, 0u);

    g_testMode = true;
    g_frameList.Append(Construct(kOtherInput, 0, 0, 0));
    const StreamRecord record = Record(kOtherInput);
    EXPECT_NE(record.settings & SETTING_OUTPUT_BOUNDS, 0u);
    EXPECT_EQ(record.outputBounds.left, 0);
    EXPECT_EQ(record.outputBounds.right, 3840);
    EXPECT_EQ(record.outputBounds.bottom, 1080);
}

TEST_F(StreamFrameTest, CloseDetachesAndLeavesTheOtherWindowsInOrder)
{
    Start();
    StreamFrame* first = OpenStreamWindow(kInput, wxPoint(0, 0), wxSize(320, 240));
    StreamFrame* middle = OpenStreamWindow(kInput, wxPoint(400, 0), wxSize(320, 240));
    StreamFrame* last = OpenStreamWindow(kOtherInput, wxPoint(800, 0), wxSize(320, 240));
    const HWND middleHandle = middle->GetHWND();
    wxWeakRef<StreamFrame> closed(middle);

    std::size_t mark = Mark();
    middle->Close();
    PumpEvents();
    std::vector<LoggedCall> detached = Named(CallsFrom(mark), "DetachStream");
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].Num("id"), kId);
    EXPECT_EQ(detached[0].Arg("window"), std::to_string(middleHandle));
    EXPECT_TRUE(Named(CallsFrom(mark), "CloseStream").empty()) << "the first window still shows the input";
    EXPECT_EQ(sim.is_stream_open(kId), 1);
    EXPECT_FALSE(closed) << "the window was not destroyed";

    ASSERT_EQ(g_frameList.GetCount(), 2u);
    EXPECT_EQ(g_frameList.Item(0)->GetData(), first);
    EXPECT_EQ(g_frameList.Item(1)->GetData(), last);

    // The last window of the input closes its stream.
    mark = Mark();
    first->Close(true);
    PumpEvents();
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"DetachStream", "CloseStream"}));
    EXPECT_EQ(sim.is_stream_open(kId), 0);
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    EXPECT_EQ(g_frameList.GetFirst()->GetData(), last);
}

TEST_F(StreamFrameTest, ASecondCloseBeforeTheWindowIsGoneAsksNothingOfTheBinding)
{
    Start();
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(0, 0), wxSize(320, 240));
    frame->Close(true);
    const std::size_t mark = Mark();
    // Not destroyed yet: a second close would close the closed stream again.
    frame->Close(true);
    EXPECT_TRUE(CallsFrom(mark).empty());
    PumpEvents();
    EXPECT_TRUE(g_frameList.IsEmpty());
}

TEST_F(StreamFrameTest, BorderToggleKeepsTheHandleAndSwitchesTheDecorations)
{
    Start();
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(640, 480));
    const HWND handle = frame->GetHWND();
    const std::string borderless = XProperty(handle, "_MOTIF_WM_HINTS");

    frame->ToggleBorder();
    PumpEvents();
    EXPECT_TRUE(frame->m_bordered);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetHWND(), handle);
    EXPECT_EQ(frame->GetWindowStyleFlag(), frame->m_borderedStyle);
    const std::string bordered = XProperty(handle, "_MOTIF_WM_HINTS");
    EXPECT_NE(bordered, borderless);
    EXPECT_NE(XProperty(handle, "_NET_WM_WINDOW_TYPE").find("NORMAL"), std::string::npos);

    frame->ToggleBorder();
    PumpEvents();
    EXPECT_FALSE(frame->m_bordered);
    EXPECT_EQ(frame->GetHWND(), handle);
    EXPECT_EQ(frame->GetWindowStyleFlag(), frame->m_borderlessStyle);
    EXPECT_EQ(XProperty(handle, "_MOTIF_WM_HINTS"), borderless);
    // The library still renders into the same window.
    WallSimAttachment attached[4];
    ASSERT_EQ(sim.get_attachments(kId, attached, 4), 1);
    EXPECT_EQ(attached[0].window, handle);
}

TEST_F(StreamFrameTest, HandlersDoNothingOnceTheBindingOrTheLabelsAreGone)
{
    Start();
    CreateGpuLabels();
    StreamFrame* frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(640, 480));
    vwAPIClass* const saved = g_vwAPI;

    // The close sequence withdrew the binding while a move was pending.
    frame->m_pending = true;
    g_vwAPI = nullptr;
    std::size_t mark = Mark();
    PumpEvents();
    frame->SetPosition(wxPoint(1800, 100));
    frame->SetSize(wxSize(700, 500));
    frame->m_shownRendered = 12;
    g_showRates = true;
    frame->Refresh();
    PumpEvents();
    EXPECT_TRUE(CallsFrom(mark).empty());
    EXPECT_FALSE(g_gpuLabels[0].label->IsShown());
    frame->Close(true);
    PumpEvents();
    EXPECT_TRUE(CallsFrom(mark).empty());
    EXPECT_TRUE(g_frameList.IsEmpty());
    g_vwAPI = saved;

    // The labels were released; moving still updates the binding.
    frame = OpenStreamWindow(kInput, wxPoint(100, 100), wxSize(640, 480));
    ReleaseGpuLabels();
    mark = Mark();
    frame->SetPosition(wxPoint(1800, 100));
    PumpEvents();
    EXPECT_EQ(Named(CallsFrom(mark), "SetStream").size(), 1u);
}

}  // namespace
