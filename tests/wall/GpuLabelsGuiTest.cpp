// The GPU label windows made at start-up and released by the close sequence.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/gui/WindowCalls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/GpuLabels.h"
#include "wall/WallState.h"

namespace {

class GpuLabelsTest : public WallWindowTest {};

TEST_F(GpuLabelsTest, OneHiddenTranslucentLabelPerOutputAtItsCornerInItsOwnColour)
{
    Start("");  // 2 x 2 outputs
    std::srand(11);
    std::vector<wxColour> expected;
    for (int i = 0; i < 4; ++i) {
        const int red = std::rand() % 255;
        const int green = std::rand() % 255;
        const int blue = std::rand() % 255;
        expected.emplace_back(red, green, blue);
    }
    std::srand(11);
    CreateGpuLabels();

    ASSERT_EQ(g_gpuLabelCount, 4u);
    ASSERT_NE(g_gpuLabels, nullptr);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("output " + std::to_string(i));
        const GpuLabelRecord& record = g_gpuLabels[i];
        const RECT& engine = binding->m_engines[i].bounds;
        EXPECT_EQ(record.rect.left, engine.left);
        EXPECT_EQ(record.rect.top, engine.top);
        EXPECT_EQ(record.rect.right, engine.right);
        EXPECT_EQ(record.rect.bottom, engine.bottom);

        wxFrame* label = record.label;
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->IsShown());
        EXPECT_EQ(label->GetPosition(), wxPoint(engine.left, engine.top));
        EXPECT_EQ(label->GetSize(), wxSize(200, 75));
        EXPECT_EQ(label->GetTitle(), "Input");
        EXPECT_NE(label->GetWindowStyleFlag() & wxBORDER_NONE, 0);
        EXPECT_EQ(label->GetBackgroundColour(), expected[i]);
        EXPECT_EQ(WindowOpacity(GetWindowHandle(label)), 0xB4B4B4B4LL);

        ASSERT_EQ(label->GetChildren().GetCount(), 1u);
        auto* text = wxDynamicCast(label->GetChildren().GetFirst()->GetData(), wxStaticText);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLabel(), wxString::Format("GPU %u", i));
        EXPECT_EQ(text->GetFont().GetPointSize(), 40);
        EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(text->GetForegroundColour(), *wxWHITE);
        EXPECT_EQ(text->GetBackgroundColour(), expected[i]);
    }
}

TEST_F(GpuLabelsTest, ReleaseDestroysTheLabelsAndACreationReplacesAnEarlierSet)
{
    Start();
    CreateGpuLabels();
    ASSERT_EQ(g_gpuLabelCount, 2u);
    wxWeakRef<wxFrame> first(g_gpuLabels[0].label);
    CreateGpuLabels();
    PumpEvents();
    EXPECT_FALSE(first) << "the earlier set was left behind";
    ASSERT_EQ(g_gpuLabelCount, 2u);

    wxWeakRef<wxFrame> second(g_gpuLabels[1].label);
    std::vector<HWND> handles;
    for (std::uint32_t i = 0; i < g_gpuLabelCount; ++i) {
        handles.push_back(GetWindowHandle(g_gpuLabels[i].label));
        ASSERT_EQ(MapState(handles.back()), "IsUnMapped");
    }
    // Deleted outright: gone from the X server when the release returns,
    // before the close sequence blocks in the wall's shutdown.
    ReleaseGpuLabels();
    EXPECT_EQ(g_gpuLabels, nullptr);
    EXPECT_EQ(g_gpuLabelCount, 0u);
    EXPECT_FALSE(second);
    for (HWND handle : handles)
        EXPECT_EQ(MapStateAtServer(handle), "") << "label window " << handle << " is still there";
    PumpEvents();
    ReleaseGpuLabels();
}

// A label the toolkit still takes for shown after the screen lost it (a busy
// window manager drops a label hidden and shown again in a hurry) comes back
// at the next move; the others stay as they are.
TEST_F(GpuLabelsTest, AMoveShowsAgainALabelTheScreenLost)
{
    Start();
    CreateGpuLabels();
    ASSERT_EQ(g_gpuLabelCount, 2u);
    // Across the seam of the two outputs.
    const RECT seam{g_gpuLabels[1].rect.left - 100, 200, g_gpuLabels[1].rect.left + 100, 400};
    ShowGpuLabelsMeeting(seam);
    const HWND lost = GetWindowHandle(g_gpuLabels[0].label);
    const HWND kept = GetWindowHandle(g_gpuLabels[1].label);
    ASSERT_TRUE(PumpUntil([&] { return MapState(lost) == "IsViewable" && MapState(kept) == "IsViewable"; }));

    // Off the screen behind the toolkit's back, as the window manager leaves it.
    gtk_widget_unmap(g_gpuLabels[0].label->GetHandle());
    ASSERT_TRUE(PumpUntil([&] { return MapState(lost) == "IsUnMapped"; }));
    ASSERT_TRUE(g_gpuLabels[0].label->IsShown());

    ShowGpuLabelsMeeting(seam);
    EXPECT_TRUE(PumpUntil([&] { return MapState(lost) == "IsViewable"; })) << "the lost label stays off the screen";
    EXPECT_EQ(MapState(kept), "IsViewable");

    // A show the toolkit holds back (shown to the program, hidden to GTK, as
    // when it waits for a frame report that a busy window manager never
    // sends) is put on the screen by a move once the manager had its time.
    gtk_widget_hide(g_gpuLabels[0].label->GetHandle());
    ASSERT_TRUE(PumpUntil([&] { return MapState(lost) == "IsUnMapped"; }));
    ASSERT_TRUE(g_gpuLabels[0].label->IsShown());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ShowGpuLabelsMeeting(seam);
    EXPECT_TRUE(PumpUntil([&] { return MapState(lost) == "IsViewable"; }))
        << "the held-back label stays off the screen";
    EXPECT_EQ(MapState(kept), "IsViewable");
    HideGpuLabels();
    EXPECT_TRUE(PumpUntil([&] { return MapState(lost) == "IsUnMapped" && MapState(kept) == "IsUnMapped"; }));
    ReleaseGpuLabels();
}

TEST_F(GpuLabelsTest, NothingWithoutABinding)
{
    ASSERT_EQ(g_vwAPI, nullptr);
    CreateGpuLabels();
    EXPECT_EQ(g_gpuLabels, nullptr);
    EXPECT_EQ(g_gpuLabelCount, 0u);
}

}  // namespace
