// The panels' controls as the main window routes them: each button, choice,
// check box and spin of the create, advanced, timings, camera and layout
// panels reaches the work of its panel through the main window's event table.
// What each panel then does is tested with the panel alone.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "panels/CreatePanel.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/FakeOpener.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

// User settings that set EasyMode to 0, so each start begins in the normal form and the main
// menu's create button leads to the normal create panel rather than the easy one.
const char kNormalForm[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\nEasyMode=0\n";

// Linear search over the recorded call names; an empty list gives false.
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class PanelControlsTest : public MainWindowTest {
protected:
    // Starts the fixture on the given wall file with the normal form and passes Start's result on,
    // so callers can ASSERT on it.
    bool StartOn(const char* wall)
    {
        Options options;
        options.wall = wall;
        options.userRegistry = kNormalForm;
        return Start(options);
    }
    // The control's own event, as the operator's click or step sends it.
    void Send(wxEventType type, const char* name, int value = 0)
    {
        wxWindow* control = FindControl<wxWindow>(name);
        ASSERT_NE(control, nullptr) << name;
        // A spin event carries its value through SetPosition, while other command events carry
        // theirs through SetInt, so each control gets the field its own event class reads.
        if (type == wxEVT_SPINCTRL) {
            wxSpinEvent event(type, control->GetId());
            event.SetEventObject(control);
            event.SetPosition(value);
            // The event goes to the control's own handler, so it rises through the parents to the
            // main window's event table, the routing these tests check.
            control->GetEventHandler()->ProcessEvent(event);
        } else {
            wxCommandEvent event(type, control->GetId());
            event.SetEventObject(control);
            event.SetInt(value);
            control->GetEventHandler()->ProcessEvent(event);
        }
        // Runs whatever the handler queued before the caller checks the outcome.
        PumpEvents();
    }
};

TEST_F(PanelControlsTest, CreateAdvancedTimingsAndCameraControlsReachTheirPanels)
{
    ASSERT_TRUE(StartOn("default-like.ini"));
    Click("ID_CREATE", g_dialogPanel);
    // The region spins follow the chosen input, so after choosing input 1 the right edge's maximum
    // is that input's width.
    Choose("ID_CREATE_INPUT", 1);
    EXPECT_EQ(SpinValue("ID_CREATE_REGION_RIGHT"), 0);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_REGION_RIGHT")->GetMax(), 1280) << "input 1 chosen";
    SetControlText("ID_DESC", "Lobby");
    Click("ID_SETDESC", g_createPanel);
    EXPECT_STREQ(g_vwAPI->GetStreamDescription(1), "Lobby");
    Click("ID_CLEARDESC", g_createPanel);
    EXPECT_STREQ(g_vwAPI->GetStreamDescription(1), "");
    // Sent with value 0, the event still turns g_showRates on, so the outcome does not follow the
    // event's int.
    Send(wxEVT_CHECKBOX, "ID_CREATE_RATE");
    EXPECT_TRUE(g_showRates);
    Click("ID_CREATE_DYNAMIC", g_createPanel);
    EXPECT_TRUE(g_dynamicPrescale);
    // The easy panel's dynamic button acts on the same global flag as the create panel's, so after
    // the two clicks it is off.
    Click("ID_CREATE_DYNAMICEASY", g_easyPanel);
    EXPECT_FALSE(g_dynamicPrescale);
    // One frame is now in the list; the easy panel's add and delete below work on the same list.
    Click("ID_CREATE_ADD", g_createPanel);
    EXPECT_EQ(g_frameList.GetCount(), 1u);

    Click("ID_CREATE_ADV", g_createPanel);
    ASSERT_TRUE(g_advancedPanel->IsShown());
    EXPECT_EQ(ControlText("ID_ADV_INPUT"), "1");
    // Marks the call log so that only the calls made by the next click are searched.
    std::size_t mark = Mark();
    Click("ID_APPLY_ADV", g_advancedPanel);
    EXPECT_TRUE(Contains(NamesFrom(mark), "SetStream"));
    mark = Mark();
    Click("ID_RESET_ADV", g_advancedPanel);
    EXPECT_TRUE(Contains(NamesFrom(mark), "SetStreamAutoDetection"));
    // Each spin is paired with the API call its handler must make; it resends its current value,
    // so only the routing is tested and no setting changes.
    const std::pair<const char*, const char*> spins[] = {
        {"ID_ADV_BRI", "SetStream"},
        {"ID_ADV_CON", "SetStream"},
        {"ID_ADV_SAT", "SetStream"},
        {"ID_ADV_HUE", "SetStream"},
        {"ID_ADV_CALWIDTH", "SetStreamInputPLLRate"},
        {"ID_ADV_CALPHASE", "SetStreamInputPhaseAdjust"},
        {"ID_ADV_CALH", "SetStreamCaptureStartOffsets"},
        {"ID_ADV_CALV", "SetStreamCaptureStartOffsets"},
    };
    for (const auto& [spin, call] : spins) {
        mark = Mark();
        Send(wxEVT_SPINCTRL, spin, SpinValue(spin));
        EXPECT_TRUE(Contains(NamesFrom(mark), call)) << spin;
    }
    Click("ID_DONE_ADV", g_advancedPanel);
    EXPECT_TRUE(g_createPanel->IsShown());

    Click("ID_CREATE_TIMINGS", g_createPanel);
    ASSERT_TRUE(g_customPanel->IsShown());
    // Choosing timing entry 1 fills the mode fields, so the pixel clock reads that entry's value.
    Choose("ID_LIST_TIMINGS", 1);
    EXPECT_EQ(ControlText("ID_MODE_PCLOCK"), "108000000");
    mark = Mark();
    Click("ID_RESET_TIMINGS", g_customPanel);
    // Reset, replace and add each send the mode list to the API exactly once.
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "SetInputModeList").size(), 1u);
    mark = Mark();
    Click("ID_REPLACE_TIMINGS", g_customPanel);
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "SetInputModeList").size(), 1u);
    mark = Mark();
    Click("ID_ADD_TIMINGS", g_customPanel);
    EXPECT_EQ(CallsNamed(CallsFrom(mark), "SetInputModeList").size(), 1u);
    Click("ID_DONE_CUSTOM", g_customPanel);
    EXPECT_TRUE(g_createPanel->IsShown());

    // The camera panel is shown directly, not through navigation, yet its done button still leads
    // back to the create panel.
    g_createPanel->Hide();
    g_cameraPanel->Show();
    // The manufacturer is found by label, with case counting, so the test does not depend on the
    // list's order.
    const int optelecom = FindControl<wxChoice>("ID_CAMERA_MANUFACTURER")->FindString("Optelecom", true);
    ASSERT_NE(optelecom, wxNOT_FOUND);
    Choose("ID_CAMERA_MANUFACTURER", optelecom);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_FORMAT"), (std::vector<std::string>{"MPEG2", "MPEG4"}));
    Click("ID_DONE_CAMERA", g_cameraPanel);
    EXPECT_TRUE(g_createPanel->IsShown());

    // The mode button switches to the easy form; its add brings the list to 2, one frame from
    // before and one new, and its delete then leaves the list empty.
    Click("ID_CREATE_MODE", g_createPanel);
    EXPECT_TRUE(g_mainFrame->EasyMode());
    Click("ID_CREATE_ADD", g_easyPanel);
    EXPECT_EQ(g_frameList.GetCount(), 2u);
    Click("ID_CREATE_DEL", g_easyPanel);
    EXPECT_TRUE(g_frameList.IsEmpty());
    // No message box came up during the whole sequence.
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(PanelControlsTest, LayoutControlsReachTheirPanels)
{
    ASSERT_TRUE(StartOn("layouts.ini"));
    // Maps a layout name to the file where the program keeps that saved layout.
    const auto layout = [](const std::string& name) {
        return g_mainFrame->GetLayoutPath(wxString::FromUTF8(name)).GetFullPath().utf8_string();
    };
    Click("ID_SAVE");
    SetControlText("ID_SAVE_INPUT", "Hall");
    Click("ID_DONE_SAVE", g_savePanel);
    EXPECT_TRUE(fs::exists(layout("Hall")));

    Click("ID_RESTORE");
    wxCheckBox* async = FindControl<wxCheckBox>("ID_RESTORE_ASYNC");
    ASSERT_NE(async, nullptr);
    // SetValue sends no checkbox event, so Send follows it with the event a click would send.
    async->SetValue(true);
    Send(wxEVT_CHECKBOX, "ID_RESTORE_ASYNC", 1);
    EXPECT_TRUE(IsControlEnabled("ID_RESTORE_SHOW_WINDOW"));
    // modals.path is the path the next file or folder dialog gives back.
    modals.path = TestFile("exported.sav");
    Click("ID_EXPORT", g_restorePanel);
    EXPECT_TRUE(fs::exists(TestFile("exported.sav")));
    // The imported layout takes its name from the file, so importing Copy.sav makes the layout
    // "Copy".
    fs::copy_file(TestFile("exported.sav"), TestFile("Copy.sav"));
    modals.path = TestFile("Copy.sav");
    Click("ID_IMPORT", g_restorePanel);
    EXPECT_TRUE(fs::exists(layout("Copy")));
    // Packaging into a folder writes layout.sav inside it.
    fs::create_directories(TestFile("package"));
    modals.path = TestFile("package");
    Click("ID_PACKAGE", g_restorePanel);
    EXPECT_TRUE(fs::exists(TestFile("package/layout.sav")));

    const std::string record = TestFile("xdg-open.record");
    // Restores the changed environment when the test ends, so the fake opener put first on the
    // search path does not outlive it.
    EnvironmentGuard path;
    PutFakeOpenerFirst(path, TestFile("bin"), record);
    Click("ID_RESTORE_EDIT", g_restorePanel);
    // The editor opens apart from the click, so the test waits until the fake opener has written
    // its record.
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(record); }));
    Click("ID_DONE", g_restorePanel);

    Click("ID_DEL");
    // Answers yes to the delete confirmation.
    modals.answer = wxID_YES;
    Click("ID_DELETE", g_deletePanel);
    EXPECT_FALSE(fs::exists(layout("Copy"))) << "the first of the list, selected";
    EXPECT_TRUE(fs::exists(layout("Hall")));
}

}  // namespace
