#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "app/UiLookup.h"
#include "app/tsFrame.h"
#include "tests/gui/MainWindowFixture.h"
#include "wall/WallState.h"

namespace {

std::vector<std::string> Entries(const char* name)
{
    std::vector<std::string> entries;
    const wxChoice* choice = FindControl<wxChoice>(name);
    for (unsigned i = 0; choice && i < choice->GetCount(); ++i)
        entries.push_back(choice->GetString(i).utf8_string());
    return entries;
}

}  // namespace

class StartUpTest : public MainWindowTest {};

TEST_F(StartUpTest, BuildsTheMainWindowOnTheDefaultWall)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_EQ(g_mainFrame->GetTitle(), "Panoply-Manager - x64");
    EXPECT_TRUE(g_mainFrame->IsShown());
    EXPECT_TRUE(modals.shown.empty());
    for (wxPanel* panel : {g_createPanel, g_savePanel, g_restorePanel, g_deletePanel, g_helpPanel, g_licensePanel,
                           g_aboutPanel, g_stringPanel, g_easyPanel, g_customPanel, g_advancedPanel, g_cameraPanel})
        EXPECT_FALSE(panel->IsShown()) << panel->GetName();
    EXPECT_TRUE(g_dialogPanel->IsShown());
    EXPECT_EQ(Entries("ID_CREATEALL_GPU"), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(FindControl<wxChoice>("ID_CREATEALL_GPU")->GetSelection(), 0);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_WIDTH")->GetMax(), 3840);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_TOP")->GetMax(), 2159);
    EXPECT_EQ(g_keyColorRed, 255);
    EXPECT_EQ(g_keyColorBlue, 255);
    EXPECT_TRUE(g_mainFrame->m_easyMode);
}
