// The tray icon: its menu with the wall desktop's modes checked, the desktop
// and overlay switches through the library, show/hide and exit.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tsFrame.h"
#include "app/tsIcon.h"
#include "platform/gui/PressPairing.h"
#include "remote/CycleMode.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/WallState.h"
#include "wallapi/VwCodes.h"

namespace {

// Returns the ids of the checkable items that are checked, in menu order; separators and the
// id-less title item are never checkable, so they drop out.
std::vector<int> CheckedItems(const wxMenu& menu)
{
    std::vector<int> checked;
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->IsCheckable() && item->IsChecked())
            checked.push_back(item->GetId());
    return checked;
}

// The grey cover: a top-level window "Input" as large as the wall desktop
// (the GPU labels share its title, not its size).
bool CoverWindowOpen()
{
    // Only the size tells the cover apart, since the small GPU label windows carry the same
    // "Input" title.
    for (const wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == "Input" && window->GetSize().x > 200)
            return true;
    return false;
}

// Start() builds the main window and the library binding. Flags() is a reference into the
// simulated library's desktop record, so writing it sets what the next menu build or choice reads.
class TrayIconTest : public MainWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    tsIcon& Icon() { return g_mainFrame->TrayIcon(); }
    std::uint32_t& Flags() { return g_vwAPI->m_desktop.flags; }
    // The caller owns the menu that BuildMenu returns; wrapping it here deletes it at the end of
    // each test.
    std::unique_ptr<wxMenu> Menu() { return std::unique_ptr<wxMenu>(Icon().BuildMenu()); }
};

TEST_F(TrayIconTest, MenuListsTheModesInOrderWithTheirIds)
{
    const std::unique_ptr<wxMenu> menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetTitle(), "Kestrova Panoply-Manager");
    std::vector<std::pair<int, std::string>> items;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        // Separators are recorded as -2 so they can be compared by position alongside the real
        // ids.
        items.emplace_back(item->IsSeparator() ? -2 : item->GetId(), item->GetItemLabelText().utf8_string());
        // Every item is a check item, the exit as well (never checked).
        if (!item->IsSeparator() && item->GetId() != wxID_NONE) {
            EXPECT_TRUE(item->IsCheckable()) << item->GetItemLabelText();
        }
    }
    // On GTK the title is an item of its own (no id), set off by a separator.
    if (items.size() > 2 && items[0] == std::make_pair(int(wxID_NONE), std::string("Kestrova Panoply-Manager")) &&
        items[1].first == -2)
        items.erase(items.begin(), items.begin() + 2);
    // The exit is checkable but must never show as checked.
    EXPECT_FALSE(menu->IsChecked(TRAY_EXIT));
    // The ids do not follow display order in the overlay group: primary and double 16 are 10 and
    // 11, and the others are 6 to 8.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Static"},
        {1, "Dynamic 16MB"},
        {2, "Dynamic 32MB"},
        {3, "Dynamic 48MB"},
        {4, "Static XY"},
        {5, "Dynamic XY"},
        {-2, ""},
        {10, "Primary (No Overlay)"},
        {11, "Double Overlay (16-bit)"},
        {6, "Double Overlay (32-bit)"},
        {7, "Triple Overlay (16-bit)"},
        {8, "Triple Overlay (32-bit)"},
        {-2, ""},
        {9, "Exit Panoply-Manager"},
    };
    EXPECT_EQ(items, expected);
}

// At most one mode and one overlay item are checked. Static is the record with no mode bits, so
// primary alone also checks Static. When both double and triple are set, double wins. When both
// depths are set, 16-bit wins. With no depth bit and no primary, no overlay item is checked.
TEST_F(TrayIconTest, MenuChecksTheCurrentModeAndOverlay)
{
    const struct {
        const char* what;
        std::uint32_t flags;
        std::vector<int> checked;
    } cases[] = {
        {"dynamic XY, triple 32",
         DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE,
         {TRAY_DYNAMIC_XY, TRAY_TRIPLE_OVERLAY_32}},
        {"16 bits, neither double nor triple", DESKFLAG_STATIC_XY | DESKFLAG_16BIT, {TRAY_STATIC_XY}},
        {"primary only", DESKFLAG_PRIMARY, {TRAY_STATIC, TRAY_PRIMARY}},
        {"double wins over triple at 16",
         DESKFLAG_DYNAMIC | DESKFLAG_16MB | DESKFLAG_16BIT | DESKFLAG_DOUBLE | DESKFLAG_TRIPLE,
         {TRAY_DYNAMIC_16MB, TRAY_DOUBLE_OVERLAY_16}},
        {"double wins over triple at 32",
         DESKFLAG_DYNAMIC | DESKFLAG_48MB | DESKFLAG_32BIT | DESKFLAG_DOUBLE | DESKFLAG_TRIPLE,
         {TRAY_DYNAMIC_48MB, TRAY_DOUBLE_OVERLAY_32}},
        {"both depths count as 16",
         DESKFLAG_DYNAMIC | DESKFLAG_32MB | DESKFLAG_16BIT | DESKFLAG_32BIT | DESKFLAG_TRIPLE,
         {TRAY_DYNAMIC_32MB, TRAY_TRIPLE_OVERLAY_16}},
        {"depth 0 without primary", DESKFLAG_DYNAMIC_XY | DESKFLAG_DOUBLE, {TRAY_DYNAMIC_XY}},
        {"unknown desktop mode checks no mode", DESKFLAG_DYNAMIC | DESKFLAG_PRIMARY, {TRAY_PRIMARY}},
        {"unknown mode, no overlay: nothing", DESKFLAG_DYNAMIC, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Flags() = c.flags;
        const std::unique_ptr<wxMenu> menu = Menu();
        ASSERT_TRUE(menu);
        std::vector<int> expected = c.checked;
        std::vector<int> checked = CheckedItems(*menu);
        // Both lists are sorted, so only which items are checked is compared, not their menu
        // order.
        std::sort(expected.begin(), expected.end());
        std::sort(checked.begin(), checked.end());
        EXPECT_EQ(checked, expected);
    }
}

TEST_F(TrayIconTest, EachChoiceSendsTheChangedRecordOnceAndKeepsWhatComesBack)
{
    // Most cases start from triple 32 on dynamic XY. Overlay choices then replace the depth and
    // double/triple bits and keep the mode bits; mode choices replace only the mode bits.
    const std::uint32_t triple32 = DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE;
    const struct {
        int item;
        std::uint32_t start;
        std::uint32_t sent;
    } cases[] = {
        {TRAY_DOUBLE_OVERLAY_16, triple32, DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_DOUBLE},
        {TRAY_DOUBLE_OVERLAY_32, triple32, DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_DOUBLE},
        {TRAY_TRIPLE_OVERLAY_16, triple32, DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_TRIPLE},
        {TRAY_TRIPLE_OVERLAY_32, DESKFLAG_STATIC_XY | DESKFLAG_PRIMARY,
         DESKFLAG_STATIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        // Primary leaves the double and triple bits as they are.
        {TRAY_PRIMARY, DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_16BIT | DESKFLAG_DOUBLE,
         DESKFLAG_DYNAMIC_XY | DESKFLAG_PRIMARY | DESKFLAG_DOUBLE},
        // A mode choice leaves the overlay bits alone.
        {TRAY_STATIC, triple32, DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        {TRAY_DYNAMIC_16MB, triple32, 0x81000000u | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        {TRAY_DYNAMIC_32MB, triple32, 0x82000000u | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        {TRAY_DYNAMIC_48MB, triple32, 0x84000000u | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        {TRAY_STATIC_XY, triple32, DESKFLAG_STATIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE},
        {TRAY_DYNAMIC_XY, DESKFLAG_STATIC_XY | DESKFLAG_PRIMARY, DESKFLAG_DYNAMIC_XY | DESKFLAG_PRIMARY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Flags() = c.start;
        // Mark() records the current end of the call log, so CallsFrom sees only the calls this
        // one choice makes.
        const std::size_t mark = Mark();
        wxCommandEvent choose(wxEVT_MENU, c.item);
        // ProcessEvent runs the menu handler synchronously, so every call it makes is already
        // logged when it returns.
        Icon().ProcessEvent(choose);
        const std::vector<LoggedCall> calls = CallsFrom(mark);
        std::vector<LoggedCall> sets;
        for (const LoggedCall& call : calls)
            if (call.name == "SetDesktop")
                sets.push_back(call);
        // The record is sent exactly once per choice.
        ASSERT_EQ(sets.size(), 1u);
        char sent[16];
        // Formats the flags the way the log records them: lowercase hex with a 0x prefix and no
        // padding.
        std::snprintf(sent, sizeof sent, "0x%x", c.sent);
        EXPECT_EQ(sets[0].args.at("flags"), sent);
        // The only library calls are the set, then a read-back; nothing else goes to the library.
        EXPECT_EQ(CallNames(calls), (std::vector<std::string>{"SetDesktop", "GetDesktop"}));
        // The flags shown next are those the library read back, and the cover is gone at once.
        EXPECT_FALSE(CoverWindowOpen());
    }
}

TEST_F(TrayIconTest, ChoiceKeepsTheLibrarysAnswer)
{
    // The simulated wall keeps its overlay when a record carries no overlay bit.
    Flags() = DESKFLAG_DYNAMIC_XY | DESKFLAG_OVERLAY | DESKFLAG_32BIT | DESKFLAG_TRIPLE;
    // Calls the mode change directly. The flags read afterwards are the ones the simulated wall
    // answered with, and m_desktopDirty false shows that the read-back took place.
    ChangeDesktopMode(OVERLAY_DOUBLE_16);
    const std::uint32_t after = Flags();
    EXPECT_TRUE(after & DESKFLAG_DOUBLE);
    EXPECT_TRUE(after & DESKFLAG_16BIT);
    EXPECT_FALSE(after & DESKFLAG_TRIPLE);
    EXPECT_FALSE(g_vwAPI->m_desktopDirty);
    const std::unique_ptr<wxMenu> menu = Menu();
    const std::vector<int> checked = CheckedItems(*menu);
    EXPECT_NE(std::find(checked.begin(), checked.end(), TRAY_DOUBLE_OVERLAY_16), checked.end());
}

TEST_F(TrayIconTest, DoubleClickShowsThenHides)
{
    // Starts hidden, so the first double click must show the frame and the second must hide it.
    g_mainFrame->Hide();
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DCLICK, &Icon());
    Icon().ProcessEvent(click);
    EXPECT_TRUE(g_mainFrame->IsShown());
    Icon().ProcessEvent(click);
    EXPECT_FALSE(g_mainFrame->IsShown());
}

// Presses as the icon reports them one by one: (server time in ms, x, y).
TEST(PressPairingTest, TwoPressesCloseInTimeAndPlaceMakeOneDoubleClick)
{
    // Each case feeds presses into one pairing and records after each press whether it completed a
    // double click.
    struct Press {
        std::uint32_t time;
        int x, y;
    };
    const struct {
        const char* what;
        std::vector<Press> presses;
        std::vector<bool> completes;
    } cases[] = {
        {"a single press", {{1000, 10, 10}}, {false}},
        {"two within the time", {{1000, 10, 10}, {1150, 10, 10}}, {false, true}},
        {"exactly the time apart", {{1000, 10, 10}, {1400, 10, 10}}, {false, true}},
        {"too slow: the second waits for a third",
         {{1000, 10, 10}, {1401, 10, 10}, {1600, 10, 10}},
         {false, false, true}},
        {"a third press starts a new pair",
         {{1000, 10, 10}, {1100, 10, 10}, {1200, 10, 10}, {1300, 10, 10}},
         {false, true, false, true}},
        {"within the distance", {{1000, 10, 10}, {1100, 15, 5}}, {false, true}},
        {"too far apart", {{1000, 10, 10}, {1100, 16, 10}, {1200, 16, 17}}, {false, false, false}},
        {"the server clock wraps round", {{0xFFFFFF00u, 10, 10}, {0x40u, 10, 10}}, {false, true}},
        {"a clock that goes back", {{5000, 10, 10}, {4900, 10, 10}}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PressPairing pairing;
        std::vector<bool> completes;
        for (const Press& p : c.presses)
            completes.push_back(pairing.TakePress(p.time, p.x, p.y, 400, 5));
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TrayIconTest, ExitReleasesTheCycleTimerFirstAndQueuesTheClose)
{
    // The cycle timer is a global that the exit handler must delete and null before the window
    // goes away.
    g_cycleTimer = new wxTimer(g_mainFrame, TIMER_CYCLE);
    g_cycleTimer->Start(500);
    wxCommandEvent exit(wxEVT_MENU, TRAY_EXIT);
    Icon().ProcessEvent(exit);
    // The timer is released inside the handler itself, before anything is queued.
    EXPECT_EQ(g_cycleTimer, nullptr);
    // Queued: the close sequence runs when the event loop takes it.
    ASSERT_NE(g_vwAPI, nullptr);
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_TRUE(PumpUntil([] { return g_mainFrame == nullptr; }));
    EXPECT_EQ(g_vwAPI, nullptr);
}

TEST_F(TrayIconTest, NothingWithoutTheBinding)
{
    // Closing the main window also drops the binding, which is the precondition for the rest of
    // this test.
    CloseMainWindow();
    ASSERT_EQ(g_vwAPI, nullptr);
    tsIcon icon;
    // Without a binding, BuildMenu returns null instead of an empty menu.
    EXPECT_EQ(icon.BuildMenu(), nullptr);
    ChangeDesktopMode(OVERLAY_PRIMARY);  // no binding: nothing, no cover
    EXPECT_FALSE(CoverWindowOpen());
    wxTaskBarIconEvent right(wxEVT_TASKBAR_RIGHT_DOWN, &icon);
    // The right click must return at once without building or showing a menu.
    icon.ProcessEvent(right);  // returns at once: no menu pops up
}

}  // namespace
