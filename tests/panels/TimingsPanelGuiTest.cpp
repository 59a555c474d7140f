// The custom input-timings panel alone on the simulated wall: opening it on an empty
// and a filled custom list, the mode labels, add (with its check, the pause
// and the re-read of the inputs), replace, reset and done, as the library's
// log shows them.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <memory>

#include "panels/TimingsFields.h"
#include "panels/TimingsPanel.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PanelPageFixture.h"
#include "wall/UiTexts.h"
#include "wallapi/vwAPIClass.h"

namespace {

// No custom modes on this wall.
const char kEmptyList[] = "mixed-inputs.ini";
// Two custom modes: 1024 x 768 @ 60 (porches 24, 136, 160 / 3, 6, 29) and
// 1280 x 1024 @ 60 (48, 112, 248 / 1, 3, 38).
const char kTwoModes[] = "default-like.ini";

// These are the eight labels that show the selected mode's pixel clock, horizontal frequency,
// porches and syncs. They read "0" on a wall with no custom modes.
const std::array<const char*, 8> kModeLabels = {"ID_MODE_PCLOCK", "ID_MODE_HFREQ", "ID_MODE_HFP",   "ID_MODE_HSYNC",
                                                "ID_MODE_HBP",    "ID_MODE_VFP",   "ID_MODE_VSYNC", "ID_MODE_VBP"};

// Reads each label's text as UTF-8 in kModeLabels order, so a test can compare all eight at once.
std::vector<std::string> ModeLabels()
{
    std::vector<std::string> texts;
    for (const char* name : kModeLabels)
        texts.push_back(FindControl<wxStaticText>(name)->GetLabel().utf8_string());
    return texts;
}

// Writes values[i] into the field named kTimingFields[i]. ChangeValue sets the text without
// sending a wxWidgets text-change event.
void Fill(const std::array<const char*, 11>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        FindControl<wxTextCtrl>(kTimingFields[i])->ChangeValue(values[i]);
}

// A valid mode, the same 1280 x 1024 @ 60 that kTwoModes holds as its second entry.
const std::array<const char*, 11> kSxga = {"1280", "1024", "60", "108000000", "64000", "48",
                                           "112",  "248",  "1",  "3",         "38"};

class TimingsPanelTest : public PanelPageTest {
protected:
    // The panel opened from the normal create form, which is shown.
    bool Open(const std::string& wall)
    {
        if (!Start(wall, {"CreateFunc", "CustomFunc"}))
            return false;
        createForm = Page("CreateFunc");
        customPage = Page("CustomFunc");
        // The panel lives on the custom page and gets an empty callback.
        panel = std::make_unique<TimingsPanel>(customPage, [] {});
        // The create form is shown first so the tests can see that Open hides it and shows the
        // custom page.
        createForm->Show();
        panel->Open(createForm);
        PumpEvents();
        return customPage->IsShown();
    }
    static wxChoice* List() { return FindControl<wxChoice>("ID_LIST_TIMINGS"); }
    void Choose(int entry)
    {
        SelectEntry("ID_LIST_TIMINGS", entry);
        // SelectEntry only moves the choice. ShowSelectedMode is called by hand to refresh the
        // mode labels for the new entry.
        panel->ShowSelectedMode();
        PumpEvents();
    }
    void Add()
    {
        panel->AddTimings(Frame());
        PumpEvents();
    }
    void Replace()
    {
        panel->ReplaceTimings(Frame());
        PumpEvents();
    }
    void Reset()
    {
        panel->ResetTimings();
        PumpEvents();
    }

    wxPanel* createForm = nullptr;
    wxPanel* customPage = nullptr;
    std::unique_ptr<TimingsPanel> panel;

    // The SetInputModeList calls since the mark.
    std::vector<LoggedCall> ListsSent(std::size_t mark) const
    {
        // CallsFrom(mark) keeps the logged calls made after Mark() was taken, and CallsNamed keeps
        // only this one function.
        return CallsNamed(CallsFrom(mark), "SetInputModeList");
    }
    // The ids of the inputs re-read since the mark.
    std::vector<int> ReRead(std::size_t mark) const
    {
        std::vector<int> ids;
        // Each GetStream call since the mark counts as one input read again, and its "id" argument
        // is collected in log order.
        for (const LoggedCall& call : CallsNamed(CallsFrom(mark), "GetStream"))
            ids.push_back(static_cast<int>(call.Num("id")));
        return ids;
    }
    // The input ids of the mixed-inputs wall, in the order an add reads them again.
    const std::vector<int> kMixedIds = {101, 205, 206, 317, 318};
};

TEST_F(TimingsPanelTest, AnEmptyListOpensEmptyAddLeavesItEmptyAndReplaceStartsIt)
{
    ASSERT_TRUE(Open(kEmptyList));
    EXPECT_FALSE(createForm->IsShown());
    EXPECT_EQ(List()->GetCount(), 0u);
    EXPECT_EQ(ModeLabels(), std::vector<std::string>(8, "0"));

    Fill(kSxga);
    std::size_t mark = Mark();
    const auto before = std::chrono::steady_clock::now();
    Add();
    // An add waits at least one second before it reads the inputs again. On an empty list it sends
    // no mode list and leaves the choice empty, yet every input is still read again.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000)) << "the pause";
    EXPECT_TRUE(ListsSent(mark).empty()) << "an add on an empty list sends nothing";
    EXPECT_EQ(List()->GetCount(), 0u);
    EXPECT_EQ(ReRead(mark), kMixedIds);
    EXPECT_TRUE(modals.shown.empty());

    mark = Mark();
    // Replace sends a list holding only the filled mode, so on an empty list it creates the first
    // entry.
    Replace();
    const std::vector<LoggedCall> sent = ListsSent(mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Num("count"), 1);
    EXPECT_EQ(sent[0].Num("mode0.width"), 1280);
    EXPECT_EQ(sent[0].Num("mode0.pixelClock"), 108000000);
    EXPECT_EQ(sent[0].Num("mode0.vBackPorch"), 38);
    ASSERT_EQ(List()->GetCount(), 1u);
    EXPECT_EQ(List()->GetString(0), "1280 x 1024 @ 60Hz");
    // The new entry is selected, so the labels show its pixel clock, frequency and porches.
    EXPECT_EQ(ModeLabels(), (std::vector<std::string>{"108000000", "64000", "48", "112", "248", "1", "3", "38"}));
    EXPECT_TRUE(ReRead(mark).empty()) << "replace re-reads no input";
}

TEST_F(TimingsPanelTest, TheModeLabelsFollowTheSelectionAndAnAddAppendsAndSelectsEntryZero)
{
    ASSERT_TRUE(Open(kTwoModes));
    ASSERT_EQ(List()->GetCount(), 2u);
    EXPECT_EQ(List()->GetString(0), "1024 x 768 @ 60Hz");
    EXPECT_EQ(List()->GetSelection(), 0);
    // Opening selects entry 0, and the labels show the 1024 x 768 mode's values.
    EXPECT_EQ(ModeLabels(), (std::vector<std::string>{"65000000", "48000", "24", "136", "160", "3", "6", "29"}));
    Choose(1);
    EXPECT_EQ(ModeLabels(), (std::vector<std::string>{"108000000", "64000", "48", "112", "248", "1", "3", "38"}));

    // "+60" and "-46" check that signs carry through from the fields into the record that is sent.
    Fill({"1600", "1200", "+60", "162000000", "75000", "64", "192", "304", "1", "3", "-46"});
    const std::size_t mark = Mark();
    Add();
    const std::vector<LoggedCall> sent = ListsSent(mark);
    ASSERT_EQ(sent.size(), 1u);
    // Add sends the whole list with the new mode appended: the two existing modes plus one gives a
    // count of 3.
    EXPECT_EQ(sent[0].Num("count"), 3);
    EXPECT_EQ(sent[0].Num("mode0.width"), 1024);
    EXPECT_EQ(sent[0].Num("mode2.width"), 1600);
    EXPECT_EQ(sent[0].Num("mode2.refresh"), 60);
    EXPECT_EQ(sent[0].Num("mode2.vBackPorch"), -46);
    ASSERT_EQ(List()->GetCount(), 3u);
    EXPECT_EQ(List()->GetString(2), "1600 x 1200 @ 60Hz");
    // After the add the selection goes back to entry 0, even though entry 1 was chosen, so the
    // labels show the first mode again (24 and 160).
    EXPECT_EQ(List()->GetSelection(), 0);
    EXPECT_EQ(ModeLabels()[2], "24");
    EXPECT_EQ(ModeLabels()[4], "160");
}

TEST_F(TimingsPanelTest, AFieldThatIsNoNumberStopsAddAndReplaceWithOneMessage)
{
    ASSERT_TRUE(Open(kTwoModes));
    // Each of these fails ParseTimingField: an empty field, an inner space, words, a bare sign,
    // and 4294967296, which is above the int32 range.
    const std::vector<const char*> bad = {"", "64 000", "fast", "+", "4294967296"};
    for (const char* value : bad) {
        std::array<const char*, 11> fields = kSxga;
        fields[4] = value;  // "ID_HFREQ_TIMINGS"
        Fill(fields);
        for (const char* button : {"ID_ADD_TIMINGS", "ID_REPLACE_TIMINGS"}) {
            // The recorded modals are cleared before each press, so the check below counts only
            // that press's message.
            modals.shown.clear();
            const std::size_t mark = Mark();
            if (std::string(button) == "ID_ADD_TIMINGS")
                Add();
            else
                Replace();
            ASSERT_EQ(modals.shown.size(), 1u) << button << " with \"" << value << "\"";
            EXPECT_EQ(modals.shown[0].message, StringLabel("ID_STRING_NUMBER").utf8_string());
            EXPECT_EQ(modals.shown[0].caption, StringLabel("ID_STRING_ERROR").utf8_string());
            EXPECT_TRUE(ListsSent(mark).empty()) << button << " with \"" << value << "\"";
            EXPECT_EQ(List()->GetCount(), 2u);
            if (std::string(button) == "ID_ADD_TIMINGS") {
                // Even when a field is refused, add still reads every input again, one GetStream
                // per input the wall reports.
                EXPECT_EQ(ReRead(mark).size(), g_vwAPI->GetStreamCount()) << "the inputs are still re-read";
            }
        }
    }
}

TEST_F(TimingsPanelTest, ResetEmptiesTheListZeroesTheFieldsAndKeepsTheModeLabels)
{
    ASSERT_TRUE(Open(kTwoModes));
    Fill(kSxga);
    const std::vector<std::string> labels = ModeLabels();
    const std::size_t mark = Mark();
    Reset();
    const std::vector<LoggedCall> sent = ListsSent(mark);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Num("count"), 0);
    EXPECT_EQ(List()->GetCount(), 0u);
    // Reset writes "0" into every one of the eleven entry fields.
    for (const char* name : kTimingFields)
        EXPECT_EQ(FindControl<wxTextCtrl>(name)->GetValue(), "0") << name;
    // The labels keep the values they showed before the reset, even though the list is now empty.
    EXPECT_EQ(ModeLabels(), labels);
    EXPECT_EQ(ReRead(mark).size(), g_vwAPI->GetStreamCount());

    // Done hides the custom page, shows the create form again and makes its ID_CREATE_ADD button
    // the frame's default item.
    panel->Done(createForm);
    PumpEvents();
    EXPECT_FALSE(customPage->IsShown());
    EXPECT_TRUE(createForm->IsShown());
    EXPECT_EQ(Frame()->GetDefaultItem(), createForm->FindWindow(XRCID("ID_CREATE_ADD")));
}

}  // namespace
