// The owner-less message box: while it waits, the program's other windows stay
// enabled, nothing holds a grab on the input and timers go on; its buttons,
// Escape and close answer as a system box's do.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/OwnerlessMessageBox.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

const char* const kCaption = "Owner-less box";

enum class Act { ClickOk, ClickYes, ClickNo, ClickCancel, Escape, Close };

const char* Name(Act act)
{
    switch (act) {
    case Act::ClickOk: return "OK";
    case Act::ClickYes: return "Yes";
    case Act::ClickNo: return "No";
    case Act::ClickCancel: return "Cancel";
    case Act::Escape: return "Escape";
    case Act::Close: return "close";
    }
    return "?";
}

// What the operator does to the shown box.
void Do(Act act)
{
    wxDialog* box = ShownDialog(kCaption);
    ASSERT_NE(box, nullptr) << "no box for " << Name(act);
    switch (act) {
    case Act::ClickOk: ASSERT_TRUE(ClickButton(box, wxID_OK)); break;
    case Act::ClickYes: ASSERT_TRUE(ClickButton(box, wxID_YES)); break;
    case Act::ClickNo: ASSERT_TRUE(ClickButton(box, wxID_NO)); break;
    case Act::ClickCancel: ASSERT_TRUE(ClickButton(box, wxID_CANCEL)); break;
    case Act::Escape: {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(box);
        box->ProcessWindowEvent(key);
        break;
    }
    case Act::Close:
        box->Close();  // as the window manager's close asks
        break;
    }
}

class OwnerlessMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's other window, which keeps it running.
        m_other = new wxFrame(nullptr, wxID_ANY, "Other window", wxPoint(10, 10), wxSize(200, 150));
        m_other->Show();
        PumpEvents();
    }
    void TearDown() override
    {
        m_other->Destroy();
        PumpEvents();
    }

    // Shows the box and runs the steps while it waits, 30 ms apart; the box's
    // answer, which must come with the last step. A box still up 10 s after the last step is closed with force,
    // so that a fault fails the test instead of hanging it.
    static int ShowAndRun(long style, std::vector<std::function<void()>> steps)
    {
        TimedSteps timed(std::move(steps));
        TimedSteps rescue({[] {
            ADD_FAILURE() << "the box was still up";
            ForceCloseDialog(kCaption);
        }});
        timed.Start(30);
        rescue.StartOnce(10000);
        const int answer = OwnerlessMessageBox("Text of the box", kCaption, style);
        timed.Stop();
        rescue.Stop();
        EXPECT_TRUE(timed.Done()) << "the box ended before its last step";
        EXPECT_EQ(ShownDialog(kCaption), nullptr);
        return answer;
    }

    wxFrame* m_other = nullptr;
};

TEST_F(OwnerlessMessageBoxTest, WhileItWaitsTheOtherWindowsStayUsableAndTimersRun)
{
    bool shown = false, modal = true, grabbed = true, otherEnabled = false;
    int ticks = 0;
    TimedSteps counter({[&] { ++ticks; }, [&] { ++ticks; }, [&] { ++ticks; }});
    counter.Start(10);
    const int answer =
        ShowAndRun(wxOK | wxICON_WARNING, {[&] {
                                               wxDialog* box = ShownDialog(kCaption);
                                               shown = box != nullptr;
                                               if (box)
                                                   modal = gtk_window_get_modal(GTK_WINDOW(box->GetHandle()));
                                               grabbed = gtk_grab_get_current() != nullptr;
                                               otherEnabled = m_other->IsEnabled();
                                           },
                                           [] {}, [] {}, [] { Do(Act::ClickOk); }});
    EXPECT_EQ(answer, wxOK);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(modal) << "a modal window takes every other window's input";
    EXPECT_FALSE(grabbed) << "a grab keeps the input from the other windows";
    EXPECT_TRUE(otherEnabled);
    EXPECT_EQ(ticks, 3) << "the other timers stopped while the box was up";
}

TEST_F(OwnerlessMessageBoxTest, ButtonsEscapeAndCloseAnswerAsASystemBox)
{
    struct Case {
        long style;
        std::vector<Act> acts;  // the last one answers; the ones before leave the box up
        int answer;
    };
    const Case cases[] = {
        {wxOK | wxICON_WARNING, {Act::ClickOk}, wxOK},
        {wxOK, {Act::Escape}, wxOK},
        {wxOK, {Act::Close}, wxOK},
        {wxYES_NO | wxICON_WARNING, {Act::ClickYes}, wxYES},
        {wxYES_NO, {Act::ClickNo}, wxNO},
        // Without Cancel, neither Escape nor the close answers a Yes/No box.
        {wxYES_NO, {Act::Escape, Act::Close, Act::ClickYes}, wxYES},
        {wxYES_NO | wxCANCEL, {Act::Escape}, wxCANCEL},
        {wxYES_NO | wxCANCEL, {Act::ClickCancel}, wxCANCEL},
        {wxOK | wxCANCEL, {Act::Close}, wxCANCEL},
    };
    for (const Case& c : cases) {
        std::string acts;
        std::vector<std::function<void()>> steps;
        for (Act act : c.acts) {
            acts += std::string(Name(act)) + " ";
            steps.push_back([act] { Do(act); });
        }
        EXPECT_EQ(ShowAndRun(c.style, steps), c.answer) << "style 0x" << std::hex << c.style << ", " << acts;
    }
}

// Tests answer the box through the modal-dialog hook, as every message box.
TEST_F(OwnerlessMessageBoxTest, TheModalDialogHookSeesAndAnswersIt)
{
    ModalRecorder modals;
    modals.answer = wxID_YES;
    EXPECT_EQ(OwnerlessMessageBox("Try again?", kCaption, wxYES_NO | wxICON_WARNING), wxYES);
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].kind, "message");
    EXPECT_EQ(modals.shown[0].caption, kCaption);
    EXPECT_EQ(modals.shown[0].message, "Try again?");
    EXPECT_EQ(modals.shown[0].style & (wxYES_NO | wxICON_WARNING), wxYES_NO | wxICON_WARNING);
    EXPECT_EQ(ShownDialog(kCaption), nullptr) << "a box the hook answered is never shown";
}

}  // namespace
