// A panel's lookup of its controls: what it finds, and the fault it reports into
// the list start-up holds for a control that is missing or of another class.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"
#include "wall/PanelControl.h"

namespace {

TEST(PanelControlTest, ReportsEachControlNotFoundAsItsClassInTheOrderLookedUp)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", {20, 20}, {200, 100});
    auto* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "CreateFunc");
    auto* other = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "EasyFunc");
    auto* width = new wxChoice(panel, XRCID("ID_CREATE_WIDTH"));
    auto* add = new wxButton(panel, XRCID("ID_CREATE_ADD"), "a");
    new wxButton(other, XRCID("ID_CREATE_TIMINGS"), "t");

    struct Case {
        const char* what;
        wxWindow* (*lookUp)(wxWindow* panel, const char* name);
        const char* name;
        wxWindow* found;    // what the lookup returns
        std::string fault;  // what it reports, "" for nothing
    };
    const auto asSpin = [](wxWindow* p, const char* n) -> wxWindow* { return PanelControl<wxSpinCtrl>(p, n); };
    const auto asButton = [](wxWindow* p, const char* n) -> wxWindow* { return PanelControl<wxButton>(p, n); };
    const auto asWindow = [](wxWindow* p, const char* n) -> wxWindow* { return PanelControl<wxWindow>(p, n); };
    const Case cases[] = {
        {"of its class", asButton, "ID_CREATE_ADD", add, ""},
        {"a base class will do", asWindow, "ID_CREATE_WIDTH", width, ""},
        {"of another class", asSpin, "ID_CREATE_WIDTH", nullptr,
         "the control \"ID_CREATE_WIDTH\" on the panel \"CreateFunc\" is a wxChoice, not a wxSpinCtrl"},
        {"missing", asSpin, "ID_CREATE_LEFT", nullptr,
         "the control \"ID_CREATE_LEFT\" (wxSpinCtrl) is missing from the panel \"CreateFunc\""},
        {"only on another panel", asButton, "ID_CREATE_TIMINGS", nullptr,
         "the control \"ID_CREATE_TIMINGS\" (wxButton) is missing from the panel \"CreateFunc\""},
    };
    PanelControlFaults faults;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lookUp(panel, c.name), c.found);
        if (!c.fault.empty())
            expected.push_back(c.fault);
        EXPECT_EQ(faults.List(), expected);
    }
    EXPECT_EQ(PanelControl<wxButton>(nullptr, "ID_CREATE_ADD"), nullptr);
    expected.push_back("the control \"ID_CREATE_ADD\" (wxButton) is missing from no panel");
    EXPECT_EQ(faults.List(), expected);
    frame->Destroy();
    PumpEvents();
}

// Lookups made while start-up holds no list (panels a test makes later) report nowhere.
TEST(PanelControlTest, ALookupOutsideAListReportsNowhere)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", {20, 20}, {200, 100});
    EXPECT_EQ(PanelControl<wxButton>(frame, "ID_CREATE_ADD"), nullptr);
    {
        PanelControlFaults faults;
        EXPECT_EQ(PanelControl<wxButton>(frame, "ID_DONE"), nullptr);
        EXPECT_EQ(faults.List().size(), 1u);
    }
    PanelControlFaults later;
    EXPECT_EQ(PanelControl<wxButton>(frame, "ID_SAVE"), nullptr);
    ASSERT_EQ(later.List().size(), 1u);
    EXPECT_NE(later.List().front().find("ID_SAVE"), std::string::npos) << later.List().front();
    frame->Destroy();
    PumpEvents();
}

// A handler with a table as the main window's: controls bound by their names,
// a menu item, a range and a control event bound to no name of the file.
class BoundHandler : public wxEvtHandler {
public:
    void OnButton(wxCommandEvent&) {}
    void OnSpin(wxSpinEvent&) {}
    void OnChoice(wxCommandEvent&) {}
    void OnMenu(wxCommandEvent&) {}
    const wxEventTable& Table() const { return *GetEventTable(); }

private:
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(BoundHandler, wxEvtHandler)
    EVT_BUTTON(XRCID("ID_BOUND_ADD"), BoundHandler::OnButton)
    EVT_BUTTON(XRCID("ID_BOUND_BACK"), BoundHandler::OnButton)
    EVT_SPINCTRL(XRCID("ID_BOUND_WIDTH"), BoundHandler::OnSpin)
    EVT_CHOICE(XRCID("ID_BOUND_INPUT"), BoundHandler::OnChoice)
    EVT_MENU(XRCID("ID_BOUND_MENU"), BoundHandler::OnMenu)
    EVT_MENU_RANGE(XRCID("ID_BOUND_FIRST"), XRCID("ID_BOUND_LAST"), BoundHandler::OnMenu)
    EVT_BUTTON(wxID_OK, BoundHandler::OnButton)
wxEND_EVENT_TABLE()

TEST(PanelControlTest, EachControlTheEventTableBindsMustBeThereAsASenderOfItsEvent)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t", {20, 20}, {200, 100});
    auto* panel = new wxPanel(frame);  // found below the frame's own children too
    new wxButton(panel, XRCID("ID_BOUND_ADD"), "a");
    new wxChoice(panel, XRCID("ID_BOUND_WIDTH"));
    new wxChoice(panel, XRCID("ID_BOUND_INPUT"));
    BoundHandler handler;
    {
        PanelControlFaults faults;
        ReportControlsOfEventTable(handler.Table(), frame);
        // The menu items, the range and the stock button are no controls of the file.
        EXPECT_EQ(faults.List(), (std::vector<std::string>{
                                     "the control \"ID_BOUND_BACK\" (wxButton) is missing",
                                     "the control \"ID_BOUND_WIDTH\" is a wxChoice, not a wxSpinCtrl",
                                 }));
    }
    new wxSpinCtrl(panel, XRCID("ID_BOUND_WIDTH"));  // the choice still comes first
    new wxButton(panel, XRCID("ID_BOUND_BACK"), "b");
    {
        PanelControlFaults faults;
        ReportControlsOfEventTable(handler.Table(), frame);
        EXPECT_EQ(faults.List(),
                  (std::vector<std::string>{"the control \"ID_BOUND_WIDTH\" is a wxChoice, not a wxSpinCtrl"}));
    }
    frame->Destroy();
    PumpEvents();
}

}  // namespace
